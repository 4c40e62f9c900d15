# Cross build for 32-bit x86 Linux with Debian's cross compiler
# (g++-i686-linux-gnu), which installs beside the other cross compilers where
# g++-multilib cannot. Builds the libraries, the inspector and the examples;
# the build machine has no i386 GoogleTest, so the presets leave the tests
# out.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)

set(CMAKE_C_COMPILER i686-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER i686-linux-gnu-g++)

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
