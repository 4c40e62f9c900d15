#!/bin/sh
# Runs a cross-built program under a user-mode emulator, with
# VEK_TEST_EMULATOR naming the emulator, so that checks that measure the
# process itself (resident memory, which is the emulator's) know they cannot.
#   vek-emulator.sh EMULATOR PROGRAM [ARGUMENTS...]
VEK_TEST_EMULATOR=$(basename "$1")
export VEK_TEST_EMULATOR
exec "$@"
