#!/usr/bin/env bash
# Builds the Debian packages the way a packager does and checks them: a
# release build configured for /usr (BUILD_DIR, default build/deb), the API
# reference, `cpack -G DEB`, then lintian (any error fails) and what each
# package must hold: its files, its dependencies, and no RUNPATH in any
# binary of a system prefix.
set -euo pipefail
cd "$(dirname "$0")/../.."

build_dir=${1:-build/deb}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
      -DVEK_BUILD_TESTS=OFF -DVEK_BUILD_EXAMPLES=OFF -DVEK_WARNINGS_AS_ERRORS=ON
cmake --build "$build_dir"
cmake --build "$build_dir" --target docs
rm -f "$build_dir"/*.deb
(cd "$build_dir" && cpack -G DEB)

version=$(sed -n 's/^project(VEKMatInterfaces VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
soversion=${version%.*}
runtime=libvekmatinterfaces${soversion}
status=0
fail() { echo "deb: $*" >&2; status=1; }

declare -A deb
for package in "$runtime" libvekmatinterfaces-dev libvekmatinterfaces-testkit-dev \
               vekmatinterfaces-doc; do
  found=("$build_dir/${package}_${version}_"*.deb)
  if [ ! -f "${found[0]}" ]; then
    fail "no package $package"
    continue
  fi
  deb[$package]=${found[0]}
done
[ $status -eq 0 ] || exit $status

lintian --fail-on error --tag-display-limit 0 "${deb[@]}" || fail "lintian reports errors"

# Each package's dependencies: on the package it builds on at this very
# version, and (with libraries) on the system's C and C++ runtimes.
depends() {
  grep -qF "$2" <<<"$(dpkg-deb -f "${deb[$1]}" Depends)" || fail "$1 does not depend on $2"
}
depends "$runtime" 'libc6 (>='
depends "$runtime" 'libstdc++6 (>='
depends libvekmatinterfaces-dev "$runtime (= $version)"
depends libvekmatinterfaces-testkit-dev "libvekmatinterfaces-dev (= $version)"
depends libvekmatinterfaces-testkit-dev 'libc6 (>='

# What each holds (regular expressions on the listed paths), and what not.
declare -A listing
for package in "${!deb[@]}"; do listing[$package]=$(dpkg-deb -c "${deb[$package]}" | awk '{print $6}'); done
holds() {
  grep -qE "$2" <<<"${listing[$1]}" || fail "$1 lacks $2"
}
refuses() {
  if grep -qE "$2" <<<"${listing[$1]}"; then fail "$1 holds $2"; fi
}
holds "$runtime" '/libVEKSystem\.so\.'"$soversion"'$'
holds "$runtime" '/libVEKMatIntfServices\.so\.'"$version"'$'
holds "$runtime" '/msgcatalog/VEKMDI\.nls$'
holds "$runtime" '^\./usr/bin/vekmat$'
refuses "$runtime" '\.so$|/include/|/cmake/|/pkgconfig/|TestKit'
holds libvekmatinterfaces-dev '/include/VEKMatInterfaces/VEKMDI\.h$'
holds libvekmatinterfaces-dev '/libVEKSystem\.so$'
holds libvekmatinterfaces-dev '/cmake/VEKMatInterfaces/VEKMatInterfacesConfig\.cmake$'
holds libvekmatinterfaces-dev '/pkgconfig/VEKMatInterfaces\.pc$'
refuses libvekmatinterfaces-dev '\.so\.|\.nls$|TestKit|/bin/'
holds libvekmatinterfaces-testkit-dev '/include/VEKSystem/VEKSystemTestKit\.h$'
holds libvekmatinterfaces-testkit-dev '/libVEKSystemTestKit\.so\.'"$soversion"'$'
holds libvekmatinterfaces-testkit-dev '/pkgconfig/VEKMatInterfacesTestKit\.pc$'
refuses libvekmatinterfaces-testkit-dev '/libVEK(System|MatFramework|MatIntfServices)\.so|\.nls$'
holds vekmatinterfaces-doc '/usr/share/doc/vekmatinterfaces-doc/html/index\.html$'

# Installed to /usr, no binary carries an rpath: the loader finds the
# libraries in the system's directories.
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
for package in "${!deb[@]}"; do dpkg-deb -x "${deb[$package]}" "$unpacked"; done
while IFS= read -r -d '' file; do
  if readelf -h "$file" >/dev/null 2>&1 && grep -qE 'RPATH|RUNPATH' <<<"$(readelf -d "$file")"; then
    fail "${file#"$unpacked"} carries an rpath"
  fi
done < <(find "$unpacked" -type f \( -name '*.so*' -o -path '*/bin/*' \) -print0)

[ $status -eq 0 ] && echo "deb: ${#deb[@]} packages, lintian without errors"
exit $status
