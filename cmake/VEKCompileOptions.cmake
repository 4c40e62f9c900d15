# Warnings and link options shared by every target of the project.
add_library(vek_compile_options INTERFACE)
target_compile_options(vek_compile_options INTERFACE -Wall -Wextra -Wpedantic)
if(VEK_WARNINGS_AS_ERRORS)
  target_compile_options(vek_compile_options INTERFACE -Werror)
endif()
# 64-bit file sizes and offsets on 32-bit targets too, where off_t is 32-bit
# by default: stat reports a catalog over 2 GiB instead of failing, and the
# tests make sparse files larger than that. (On 64-bit targets off_t is
# 64-bit already; the define would only rename glibc's declarations.)
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  target_compile_definitions(vek_compile_options INTERFACE _FILE_OFFSET_BITS=64)
endif()
# __FILE__ and the debug information name a source relative to the source
# tree, and the compilation directory as ".", so that the libraries carry no
# path of the machine that built them and two trees built from the same
# sources give the same binaries (and ABI dumps). A debugger started at the
# top of the source tree finds the sources.
target_compile_options(vek_compile_options INTERFACE
  "-fmacro-prefix-map=${PROJECT_SOURCE_DIR}/=" "-fmacro-prefix-map=${PROJECT_BINARY_DIR}/="
  "-fdebug-prefix-map=${PROJECT_SOURCE_DIR}/=" "-fdebug-prefix-map=${PROJECT_BINARY_DIR}/="
  "-fdebug-prefix-map=${PROJECT_BINARY_DIR}=.")
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # Unique symbols would pin a library in the process and defeat dlclose.
  target_compile_options(vek_compile_options INTERFACE -fno-gnu-unique)
endif()

# Calls inside a library go straight to its own functions (no PLT; the
# compiler may inline them), which nothing outside could replace without
# breaking the library anyway; exported data stays interposable, as the
# copies an executable makes of it need. Thread-local variables use TLS
# descriptors where the compiler has them: a few instructions per access,
# and, unlike initial-exec, no dlopen of the library ever fails for want of
# static TLS room.
include(CheckCXXCompilerFlag)
check_cxx_compiler_flag(-mtls-dialect=gnu2 VEK_HAVE_TLS_DESCRIPTORS)
add_library(vek_library_options INTERFACE)
target_compile_options(vek_library_options INTERFACE -fno-semantic-interposition
                       $<$<BOOL:${VEK_HAVE_TLS_DESCRIPTORS}>:-mtls-dialect=gnu2>)
target_link_options(vek_library_options INTERFACE -Wl,-Bsymbolic-functions)

# Headers the libraries share among their own sources (and with the
# inspector) but never install (the internal/ folders). Linked privately and only in the build tree, so
# they reach neither the export set nor a user's include path. The platform's
# are spelled as internal where they are included: <VEKSystem/internal/X.h>.
add_library(vek_internal_headers INTERFACE)
target_include_directories(vek_internal_headers INTERFACE
  ${PROJECT_SOURCE_DIR}/platform/system/internal
  ${PROJECT_SOURCE_DIR}/platform/matframework/internal
  ${PROJECT_SOURCE_DIR}/VEKMatInterfaces/internal)

# The thread stripes of VEKThreadStripe.h, compiled into each library (and
# test) that counts or locks on them, so that none has to export them.
# VEKSystem lists the source itself.
add_library(vek_thread_stripe INTERFACE)
target_sources(vek_thread_stripe INTERFACE
  ${PROJECT_SOURCE_DIR}/platform/system/src/concurrency/VEKThreadStripe.cpp)
target_link_libraries(vek_thread_stripe INTERFACE vek_internal_headers vek_os)

# The library ABI: every 0.x minor release may break it, so while the major
# version is 0 the SONAME carries the minor version too (libX.so.0.1), and a
# request for 0.1 accepts 0.1.y only. From 1.0 on the major version alone.
if(PROJECT_VERSION_MAJOR EQUAL 0)
  set(VEK_SOVERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR})
  set(VEK_PACKAGE_COMPATIBILITY SameMinorVersion)
else()
  set(VEK_SOVERSION ${PROJECT_VERSION_MAJOR})
  set(VEK_PACKAGE_COMPATIBILITY SameMajorVersion)
endif()

# vek_library(TARGET ALIAS EXPORT_BASE [HEADER_DIR DIR] [TEST_KIT]
#             SOURCES... [EXPORTS pattern...]):
# a shared library of the project with its generated export and version
# headers (in include/DIR, EXPORT_BASE by default), alias, SONAME and install
# rules. A TEST_KIT library comes from the source directory's testkit/ folder
# and is installed as the TestKit component, with an export set of its own;
# the others install the library as Runtime and its headers and .so link as
# Development. The library exports what its linker version script
# (cmake/VEKExports.map.in) lets out: names starting with VEK, and the mangled
# or plain names given after EXPORTS, for the declared API named otherwise.
function(vek_library target alias export_base)
  cmake_parse_arguments(arg "TEST_KIT" "HEADER_DIR" "EXPORTS" ${ARGN})
  if(NOT arg_HEADER_DIR)
    set(arg_HEADER_DIR ${export_base})
  endif()
  if(arg_TEST_KIT)
    set(source_dir ${CMAKE_CURRENT_SOURCE_DIR}/testkit)
    set(binary_dir ${CMAKE_CURRENT_BINARY_DIR}/testkit)
    set(export_set VEKMatInterfacesTestKitTargets)
    set(component TestKit)
    set(dev_component TestKit)
  else()
    set(source_dir ${CMAKE_CURRENT_SOURCE_DIR})
    set(binary_dir ${CMAKE_CURRENT_BINARY_DIR})
    set(export_set VEKMatInterfacesTargets)
    set(component Runtime)
    set(dev_component Development)
  endif()
  add_library(${target} SHARED ${arg_UNPARSED_ARGUMENTS})
  add_library(VEK::${alias} ALIAS ${target})
  string(TOUPPER ${export_base} upper)
  set(generated ${binary_dir}/include/${arg_HEADER_DIR})
  # Every public header includes its library's export header before any use
  # of C++17: a user building with an older standard gets one sentence, and
  # the compilation stops there.
  set(VEK_EXPORT_HEADER_EXTRA [=[
#if !defined(__cplusplus) || __cplusplus < 201703L
#error "VEKMatInterfaces needs C++17 or later: compile with -std=c++17 or later (the VEK:: CMake targets ask for it; pkg-config gives the flag: pkg-config --variable=cxx_std_flag VEKMatInterfaces)"
/* Stops the compilation here, before the headers' C++17 gives dozens of errors. */
#include <VEKMatInterfaces_needs_CXX17_or_later>
#endif
]=])
  generate_export_header(${target}
    BASE_NAME ${export_base}
    CUSTOM_CONTENT_FROM_VARIABLE VEK_EXPORT_HEADER_EXTRA
    EXPORT_MACRO_NAME ${upper}_EXPORT
    EXPORT_FILE_NAME ${generated}/${export_base}Export.h)
  set(VEK_VERSION_PREFIX ${upper})
  set(VEK_VERSION_LIBRARY ${target})
  set(VEK_VERSION_HEADER ${export_base}Version.h)
  math(EXPR VEK_VERSION_NUMBER
       "${PROJECT_VERSION_MAJOR} * 10000 + ${PROJECT_VERSION_MINOR} * 100 + ${PROJECT_VERSION_PATCH}")
  configure_file(${PROJECT_SOURCE_DIR}/cmake/VEKVersion.h.in
                 ${generated}/${export_base}Version.h @ONLY)
  target_include_directories(${target} PUBLIC
    $<BUILD_INTERFACE:${source_dir}/include>
    $<BUILD_INTERFACE:${binary_dir}/include>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  # The public headers use C++17 (std::optional, inline variables): a user
  # building with an older standard gets C++17 for the files that include them.
  target_compile_features(${target} PUBLIC cxx_std_17)
  target_link_libraries(${target} PRIVATE $<BUILD_INTERFACE:vek_compile_options>
                                          $<BUILD_INTERFACE:vek_library_options>
                                          $<BUILD_INTERFACE:vek_internal_headers>)
  set(VEK_EXPORTS_LIBRARY ${target})
  set(VEK_EXPORTS_EXTRA "")
  foreach(pattern IN LISTS arg_EXPORTS)
    string(APPEND VEK_EXPORTS_EXTRA "    ${pattern};\n")
  endforeach()
  set(version_script ${binary_dir}/${target}.map)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/VEKExports.map.in ${version_script} @ONLY)
  target_link_options(${target} PRIVATE "LINKER:--version-script=${version_script}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${version_script})
  set_target_properties(${target} PROPERTIES
    EXPORT_NAME ${alias}
    VERSION ${PROJECT_VERSION}
    SOVERSION ${VEK_SOVERSION})
  # Installed, the libraries find each other beside themselves wherever the
  # tree was installed (VEKInstallRpath.cmake).
  vek_install_rpath(${target} "$ORIGIN")
  if(VEK_INSTALL)
    install(TARGETS ${target} EXPORT ${export_set}
      LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT ${component}
              NAMELINK_COMPONENT ${dev_component}
      ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT ${dev_component}
      RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT ${component})
    install(DIRECTORY ${source_dir}/include/ ${binary_dir}/include/
      DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT ${dev_component})
  endif()
endfunction()
