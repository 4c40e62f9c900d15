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

# vek_library(TARGET ALIAS EXPORT_BASE SOURCES...): a shared library of the
# project with its generated export header, alias, SONAME and install rules.
function(vek_library target alias export_base)
  add_library(${target} SHARED ${ARGN})
  add_library(VEK::${alias} ALIAS ${target})
  string(TOUPPER ${export_base} upper)
  generate_export_header(${target}
    BASE_NAME ${export_base}
    EXPORT_MACRO_NAME ${upper}_EXPORT
    EXPORT_FILE_NAME ${CMAKE_CURRENT_BINARY_DIR}/include/${export_base}/${export_base}Export.h)
  target_include_directories(${target} PUBLIC
    $<BUILD_INTERFACE:${CMAKE_CURRENT_SOURCE_DIR}/include>
    $<BUILD_INTERFACE:${CMAKE_CURRENT_BINARY_DIR}/include>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  target_link_libraries(${target} PRIVATE $<BUILD_INTERFACE:vek_compile_options>)
  # Installed, the libraries find each other beside themselves wherever the
  # tree was installed.
  set_target_properties(${target} PROPERTIES
    EXPORT_NAME ${alias}
    VERSION ${PROJECT_VERSION}
    SOVERSION ${PROJECT_VERSION_MAJOR}
    INSTALL_RPATH "$ORIGIN")
  install(TARGETS ${target} EXPORT VEKMatInterfacesTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/include/ ${CMAKE_CURRENT_BINARY_DIR}/include/
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
endfunction()
