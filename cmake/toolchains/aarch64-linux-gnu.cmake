# Cross build for 64-bit Arm Linux with Debian's cross compiler
# (g++-aarch64-linux-gnu) against the arm64 multiarch packages of the
# libraries the tests and benchmarks use (libgtest-dev:arm64,
# libbenchmark-dev:arm64). Tests run under user-mode emulation
# (qemu-user) through cmake/toolchains/vek-emulator.sh, which tells the
# test programs that they run emulated.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# Multiarch: the target's libraries, CMake packages and pkg-config files lie
# under /usr/lib/aarch64-linux-gnu, its headers in the cross compiler's own
# tree and /usr/include; programs found are the build machine's.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/pkgconfig:/usr/share/pkgconfig")

# Plain qemu-aarch64 with no -L: the multiarch loader and libc.so.6 are one
# glibc build, while the cross tree's loader paired with the multiarch libc
# spins in every pthread_create.
find_program(VEK_QEMU_AARCH64 qemu-aarch64)
if(VEK_QEMU_AARCH64)
  set(CMAKE_CROSSCOMPILING_EMULATOR
      "${CMAKE_CURRENT_LIST_DIR}/vek-emulator.sh;${VEK_QEMU_AARCH64}")
endif()
