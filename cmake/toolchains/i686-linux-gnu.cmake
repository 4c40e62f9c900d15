# Cross build for 32-bit x86 Linux with Debian's cross compiler
# (g++-i686-linux-gnu), which installs beside the other cross compilers where
# g++-multilib cannot. The programs run on the x86-64 build machine itself,
# with its 32-bit C and C++ libraries (libc6-i386, lib32stdc++6).
# Debian's prebuilt GoogleTest is for the build machine only: the i686 preset
# takes one built by tools/ci/googletest.sh i686.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)

set(CMAKE_C_COMPILER i686-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER i686-linux-gnu-g++)

# Programs found are the build machine's; no pkg-config file of its own
# 64-bit libraries is taken for the target's.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/pkgconfig:/usr/share/pkgconfig")
