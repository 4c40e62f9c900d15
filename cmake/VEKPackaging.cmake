# Debian packages from the build: `cpack -G DEB` in a release build tree
# configured with -DCMAKE_INSTALL_PREFIX=/usr gives one package per install
# component:
#   libvekmatinterfaces0.1           Runtime: the libraries, the catalogs, vekmat
#   libvekmatinterfaces-dev          Development: headers, .so links, CMake package, .pc
#   libvekmatinterfaces-testkit-dev  TestKit: the test kit's libraries, headers, targets
#   vekmatinterfaces-doc             Documentation: the API reference (build `docs` first)
# Each depends on the one it builds on at exactly this version, and on the
# system's libraries as dpkg-shlibdeps finds them. The Examples component is
# not packaged. Each package carries its copyright file and changelog in
# /usr/share/doc/<package>, installed with its component.
set(VEK_DEB_RUNTIME "libvekmatinterfaces${VEK_SOVERSION}")
set(VEK_DEB_DEVELOPMENT "libvekmatinterfaces-dev")
set(VEK_DEB_TESTKIT "libvekmatinterfaces-testkit-dev")
set(VEK_DEB_DOCUMENTATION "vekmatinterfaces-doc")

# The changelog Debian wants beside the copyright file, compressed the way it
# wants it (gzip -9n: no name, no time stamp, so the build stays reproducible).
set(vek_deb_dir ${PROJECT_BINARY_DIR}/debian)
file(MAKE_DIRECTORY ${vek_deb_dir})
file(WRITE ${vek_deb_dir}/changelog
"vekmatinterfaces (${PROJECT_VERSION}) unstable; urgency=medium

  * Release ${PROJECT_VERSION}; see CHANGELOG.md of the sources.

 -- VEKMatInterfaces maintainers <maintainers@vekmatinterfaces.org>  Sat, 02 Jan 2027 00:00:00 +0000
")
find_program(VEK_GZIP NAMES gzip)
if(VEK_GZIP)
  execute_process(COMMAND ${VEK_GZIP} -9nf ${vek_deb_dir}/changelog)
endif()
set(vek_deb_files cmake/debian/copyright)
if(EXISTS ${vek_deb_dir}/changelog.gz)
  list(APPEND vek_deb_files ${vek_deb_dir}/changelog.gz)
endif()
foreach(component Runtime Development TestKit Documentation)
  string(TOUPPER ${component} upper)
  set(exclude)
  if(component STREQUAL "Documentation")
    set(exclude EXCLUDE_FROM_ALL)
  endif()
  install(FILES ${vek_deb_files} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${VEK_DEB_${upper}}
          COMPONENT ${component} ${exclude})
endforeach()

# The Documentation component (not installed unless named): the API reference
# as the docs target wrote it, so build that first.
if(DEFINED VEK_DOCS_DIR)
  install(DIRECTORY ${VEK_DOCS_DIR}/html/
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${VEK_DEB_DOCUMENTATION}/html
          COMPONENT Documentation EXCLUDE_FROM_ALL OPTIONAL)
endif()

set(CPACK_PACKAGE_NAME vekmatinterfaces)
set(CPACK_PACKAGE_VENDOR "VEKMatInterfaces")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_CONTACT "VEKMatInterfaces maintainers <maintainers@vekmatinterfaces.org>")
set(CPACK_COMPONENTS_ALL Runtime Development TestKit Documentation)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# dpkg-shlibdeps runs in each package's staging directory: the test kit finds
# the runtime's libraries in the runtime package's, beside it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS "../Runtime${CMAKE_INSTALL_FULL_LIBDIR}")
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY "=")
# The packages with libraries have the loader's cache rebuilt by a trigger.
file(WRITE ${vek_deb_dir}/triggers "activate-noawait ldconfig\n")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA ${vek_deb_dir}/triggers)
set(CPACK_DEBIAN_TESTKIT_PACKAGE_CONTROL_EXTRA ${vek_deb_dir}/triggers)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://vekmatinterfaces.org")

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME ${VEK_DEB_RUNTIME})
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION "materials framework interface services - runtime
The libraries VEKMatIntfServices (the materials framework's interface
services), VEKMatFramework and VEKSystem (the platform stand-in they run on),
the message catalogs they serve and the vekmat inspector.")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME ${VEK_DEB_DEVELOPMENT})
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "${VEK_DEB_RUNTIME} (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION "materials framework interface services - development files
The headers, the .so links, the CMake package (find_package(VEKMatInterfaces))
and the pkg-config file VEKMatInterfaces.pc.")

set(CPACK_DEBIAN_TESTKIT_PACKAGE_NAME ${VEK_DEB_TESTKIT})
set(CPACK_DEBIAN_TESTKIT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_TESTKIT_PACKAGE_DEPENDS "${VEK_DEB_DEVELOPMENT} (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_TESTKIT_DESCRIPTION "materials framework interface services - test kit
Libraries for the tests of programs and plugins built on VEKMatInterfaces:
live objects per class, allocation failure, request counts, typing answers;
with their headers, CMake targets (COMPONENTS TestKit) and
VEKMatInterfacesTestKit.pc.")

set(CPACK_DEBIAN_DOCUMENTATION_PACKAGE_NAME ${VEK_DEB_DOCUMENTATION})
set(CPACK_DEBIAN_DOCUMENTATION_PACKAGE_SECTION doc)
set(CPACK_DEBIAN_DOCUMENTATION_PACKAGE_ARCHITECTURE all)
set(CPACK_DEBIAN_DOCUMENTATION_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_DOCUMENTATION_DESCRIPTION "materials framework interface services - API reference
The HTML API reference of the public headers of VEKMatInterfaces and its
guide.")

include(CPack)
