#!/usr/bin/env bash
# Compares the ABI of each library in BUILD_DIR (default build/dev, a dev
# build) with its committed baseline tools/abi/<library>.abi and fails on any
# change, compatible or not, unless the library's SONAME changed with it (a
# declared break). It also fails when a refresh would rewrite a baseline at
# all (a stale or hand-edited baseline, a change abidiff does not report):
# the dump is deterministic, so a baseline must equal a fresh dump byte for
# byte. Refresh the baselines with update-baselines.sh.
set -euo pipefail
# shellcheck source=abi-common.sh
source "$(dirname "$0")/abi-common.sh"
cd "$VEK_SOURCE_DIR"

build_dir=${1:-build/dev}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

status=0
for library in "${VEK_ABI_LIBRARIES[@]}"; do
  baseline="$VEK_ABI_DIR/$library.abi"
  current="$work/$library.abi"
  if [ ! -f "$baseline" ]; then
    echo "abi: $library has no baseline $baseline (run tools/abi/update-baselines.sh)" >&2
    status=1
    continue
  fi
  vek_abi_dump "$build_dir" "$library" "$current"
  old_soname=$(vek_abi_soname "$baseline")
  new_soname=$(vek_abi_soname "$current")
  if [ "$old_soname" != "$new_soname" ]; then
    echo "abi: $library: SONAME $old_soname -> $new_soname, a declared ABI break;" \
         "refresh the baseline with tools/abi/update-baselines.sh" >&2
    status=1
    continue
  fi
  if abidiff --no-show-locs --suppressions "$VEK_ABI_SUPPRESSIONS" "$baseline" "$current" \
       > "$work/$library.diff"; then
    if cmp -s "$baseline" "$current"; then
      echo "abi: $library ($new_soname) matches its baseline"
    else
      echo "abi: $library ($new_soname): a refresh would rewrite tools/abi/$library.abi" \
           "($(diff "$baseline" "$current" | grep -c '^[<>]') lines); run" \
           "tools/abi/update-baselines.sh and commit the result:" >&2
      diff "$baseline" "$current" | head -n 40 >&2 || true
      status=1
    fi
  else
    echo "abi: $library ($new_soname) differs from tools/abi/$library.abi:" >&2
    cat "$work/$library.diff" >&2
    echo "abi: if the change is meant, bump the SONAME (a 0.x minor release) when it is" \
         "incompatible, and refresh the baselines: tools/abi/update-baselines.sh" >&2
    status=1
  fi
done
exit $status
