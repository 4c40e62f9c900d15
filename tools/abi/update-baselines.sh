#!/usr/bin/env bash
# Rewrites the ABI baselines tools/abi/<library>.abi from a dev build (built
# here first). Run it, and commit the baselines in the same commit, whenever
# the exported ABI changes on purpose; check.sh then compares against them.
#   tools/abi/update-baselines.sh            build the dev preset and refresh
#   tools/abi/update-baselines.sh BUILD_DIR  refresh from that build tree
set -euo pipefail
# shellcheck source=abi-common.sh
source "$(dirname "$0")/abi-common.sh"
cd "$VEK_SOURCE_DIR"

build_dir=${1:-}
if [ -z "$build_dir" ]; then
  vek_abi_build
  build_dir=build/dev
fi
for library in "${VEK_ABI_LIBRARIES[@]}"; do
  vek_abi_dump "$build_dir" "$library" "$VEK_ABI_DIR/$library.abi"
  echo "tools/abi/$library.abi: $(vek_abi_soname "$VEK_ABI_DIR/$library.abi")"
done
