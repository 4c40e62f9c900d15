# Warnings and link options shared by every target of the project.
add_library(vek_compile_options INTERFACE)
target_compile_options(vek_compile_options INTERFACE -Wall -Wextra -Wpedantic)
if(VEK_WARNINGS_AS_ERRORS)
  target_compile_options(vek_compile_options INTERFACE -Werror)
endif()
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # Unique symbols would pin a library in the process and defeat dlclose.
  target_compile_options(vek_compile_options INTERFACE -fno-gnu-unique)
endif()

# Headers the libraries share among their own sources but never install
# (platform/system/internal). Linked privately and only in the build tree, so
# they reach neither the export set nor a user's include path.
add_library(vek_internal_headers INTERFACE)
target_include_directories(vek_internal_headers INTERFACE
  ${PROJECT_SOURCE_DIR}/platform/system/internal)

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

# vek_library(TARGET ALIAS EXPORT_BASE SOURCES...): a shared library of the
# project with its generated export and version headers, alias, SONAME and
# install rules.
function(vek_library target alias export_base)
  add_library(${target} SHARED ${ARGN})
  add_library(VEK::${alias} ALIAS ${target})
  string(TOUPPER ${export_base} upper)
  set(generated ${CMAKE_CURRENT_BINARY_DIR}/include/${export_base})
  generate_export_header(${target}
    BASE_NAME ${export_base}
    EXPORT_MACRO_NAME ${upper}_EXPORT
    EXPORT_FILE_NAME ${generated}/${export_base}Export.h)
  set(VEK_VERSION_PREFIX ${upper})
  set(VEK_VERSION_LIBRARY ${target})
  set(VEK_VERSION_HEADER ${export_base}Version.h)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/VEKVersion.h.in
                 ${generated}/${export_base}Version.h @ONLY)
  target_include_directories(${target} PUBLIC
    $<BUILD_INTERFACE:${CMAKE_CURRENT_SOURCE_DIR}/include>
    $<BUILD_INTERFACE:${CMAKE_CURRENT_BINARY_DIR}/include>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  # The public headers use C++17 (std::optional, inline variables): a user
  # building with an older standard gets C++17 for the files that include them.
  target_compile_features(${target} PUBLIC cxx_std_17)
  target_link_libraries(${target} PRIVATE $<BUILD_INTERFACE:vek_compile_options>
                                          $<BUILD_INTERFACE:vek_internal_headers>)
  # Installed, the libraries find each other beside themselves wherever the
  # tree was installed.
  set_target_properties(${target} PROPERTIES
    EXPORT_NAME ${alias}
    VERSION ${PROJECT_VERSION}
    SOVERSION ${VEK_SOVERSION}
    INSTALL_RPATH "$ORIGIN")
  if(VEK_INSTALL)
    install(TARGETS ${target} EXPORT VEKMatInterfacesTargets
      LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
      ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
      RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/include/ ${CMAKE_CURRENT_BINARY_DIR}/include/
      DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
  endif()
endfunction()
