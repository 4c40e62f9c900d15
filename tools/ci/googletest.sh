#!/usr/bin/env bash
# Builds GoogleTest and GoogleMock from Debian's source package (googletest,
# in /usr/src/googletest) for a build whose target or C++ library the
# system's prebuilt copy does not suit, and installs them into
# build/googletest-NAME, where that preset's CMAKE_PREFIX_PATH looks:
#   tools/ci/googletest.sh i686     with cmake/toolchains/i686-linux-gnu.cmake
#   tools/ci/googletest.sh libcxx   with clang++-14 and libc++
# Run from anywhere; builds once (delete the folder to rebuild).
set -euo pipefail
cd "$(dirname "$0")/../.."
name=${1:?usage: tools/ci/googletest.sh i686|libcxx}
prefix=$PWD/build/googletest-$name
case $name in
  i686) args=(-DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchains/i686-linux-gnu.cmake") ;;
  libcxx) args=(-DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_C_COMPILER=clang-14
                -DCMAKE_CXX_FLAGS=-stdlib=libc++ -DCMAKE_EXE_LINKER_FLAGS=-stdlib=libc++) ;;
  *) echo "unknown GoogleTest build: $name" >&2; exit 2 ;;
esac
[ -f "$prefix/lib/cmake/GTest/GTestConfig.cmake" ] && exit 0
cmake -S /usr/src/googletest -B "$prefix/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR=lib "${args[@]}" >/dev/null
cmake --build "$prefix/build"
cmake --install "$prefix/build" >/dev/null
