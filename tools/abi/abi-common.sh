# shellcheck shell=bash
# Shared by update-baselines.sh and check.sh: which libraries have an ABI
# baseline, and how their ABI is read. Sourced, not run.

# Libraries with a baseline tools/abi/<library>.abi.
VEK_ABI_LIBRARIES=(VEKSystem VEKMatFramework VEKMatIntfServices VEKSystemTestKit
                   VEKMatFrameworkTestKit)

VEK_ABI_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
VEK_SOURCE_DIR="$(cd "$VEK_ABI_DIR/../.." && pwd)"
VEK_ABI_SUPPRESSIONS="$VEK_ABI_DIR/suppressions.abignore"

# vek_abi_dump BUILD_DIR LIBRARY OUT: the ABI of BUILD_DIR/lib/libLIBRARY.so
# as abidw writes it, limited to the types of the public headers, without
# paths or source locations so that the file does not depend on where the
# tree was built: no corpus or compilation directory, type ids derived from
# the types (not from the order they were met in), and each translation
# unit named relative to the source (or build) tree.
vek_abi_dump() {
  local build_dir=$1 library=$2 out=$3
  local headers=()
  for dir in platform/system/include platform/matframework/include VEKMatInterfaces/include \
             platform/system/testkit/include platform/matframework/testkit/include; do
    headers+=(--headers-dir "$VEK_SOURCE_DIR/$dir")
  done
  for dir in "$build_dir"/platform/system/include "$build_dir"/platform/matframework/include \
             "$build_dir"/VEKMatInterfaces/include "$build_dir"/platform/system/testkit/include \
             "$build_dir"/platform/matframework/testkit/include; do
    [ -d "$dir" ] && headers+=(--headers-dir "$dir")
  done
  local build_abs
  build_abs=$(cd "$build_dir" && pwd)
  abidw --no-corpus-path --no-show-locs --no-comp-dir-path --type-id-style hash \
        --drop-private-types "${headers[@]}" --suppressions "$VEK_ABI_SUPPRESSIONS" \
        --out-file "$out.raw" "$build_dir/lib/lib$library.so"
  sed -e "s|path='$build_abs/|path='|g" -e "s|path='$VEK_SOURCE_DIR/|path='|g" "$out.raw" > "$out"
  rm -f "$out.raw"
  if grep -q "path='/" "$out"; then
    echo "abi: $out still names an absolute path:" >&2
    grep -o "path='/[^']*'" "$out" | sort -u >&2
    return 1
  fi
}

# vek_abi_soname FILE: the SONAME recorded in an abidw file.
vek_abi_soname() {
  sed -n "s/^<abi-corpus[^>]* soname='\([^']*\)'.*/\1/p" "$1" | head -n 1
}

# vek_abi_build: builds the libraries with the dev preset (debug
# information on), which is what the baselines are taken from.
vek_abi_build() {
  cmake --preset dev >/dev/null
  cmake --build --preset dev --target "${VEK_ABI_LIBRARIES[@]}"
}
