# Suites of the object model (VEKSystem), and the checks of the installed
# package: a find_package consumer and the pkg-config file.
target_sources(vek_test_support PRIVATE
  support/VEKSystemFakes.h
  support/VEKSystemFakes.cpp
)

vek_add_test(VEKSystemTest SOURCES
  VEKSystemHandleTest.cpp
  VEKSystemLateTypeTest.cpp
  VEKSystemMetaClassTest.cpp
  VEKSystemTestKitTest.cpp
  VEKSystemMsgCatalogTest.cpp
  VEKSystemValueTypesTest.cpp
  VEKSystemConcurrencyTest.cpp
)

# Replaces the global allocator, so it stands alone.
vek_add_test(VEKSystemMsgCatalogMemoryTest SOURCES VEKSystemMsgCatalogMemoryTest.cpp)

# The installed package, as users see it: each check installs this build tree
# into a temporary prefix of its own (all but AddSubdirectory, which builds the
# sources inside a consumer's build). Installing writes the build tree's
# install manifest, hence the lock.
set(vek_package_checks AddSubdirectory)
if(VEK_INSTALL)
  list(APPEND vek_package_checks FindPackage PkgConfig Headers Version RelocatedCatalog)
endif()
foreach(check IN LISTS vek_package_checks)
  set(mode_of_FindPackage find_package)
  set(mode_of_PkgConfig pkg-config)
  set(mode_of_AddSubdirectory add_subdirectory)
  set(mode_of_Headers headers)
  set(mode_of_Version version)
  set(mode_of_RelocatedCatalog relocated-catalog)
  add_test(NAME VEKInstallTest.${check}
    COMMAND ${CMAKE_COMMAND}
      -DVEK_CHECK=${mode_of_${check}}
      -DVEK_BUILD_DIR=${PROJECT_BINARY_DIR}
      -DVEK_SOURCE_DIR=${PROJECT_SOURCE_DIR}
      -DVEK_WORK_ROOT=${CMAKE_CURRENT_BINARY_DIR}/VEKInstallTest
      -DVEK_CONSUMER_SOURCE_DIR=${PROJECT_SOURCE_DIR}/examples/consumer
      -DVEK_INSTALL_LIBDIR=${CMAKE_INSTALL_LIBDIR}
      -DVEK_INSTALL_INCLUDEDIR=${CMAKE_INSTALL_INCLUDEDIR}
      -DVEK_CATALOG_INSTALL_DIR=${VEK_CATALOG_INSTALL_DIR}
      -DVEK_CATALOG_PROGRAM_SOURCE=${CMAKE_CURRENT_SOURCE_DIR}/installed/VEKRelocatedCatalogMain.cpp
      -DVEK_HEADER_LIST=${CMAKE_CURRENT_SOURCE_DIR}/VEKInstalledHeaders.txt
      -DVEK_VERSION=${PROJECT_VERSION}
      -DVEK_SOVERSION=${VEK_SOVERSION}
      -DVEK_VERSION_CHECK_DIR=${CMAKE_CURRENT_SOURCE_DIR}/package/version
      -DVEK_GENERATOR=${CMAKE_GENERATOR}
      -DVEK_MAKE_PROGRAM=${CMAKE_MAKE_PROGRAM}
      -DVEK_CXX_COMPILER=${CMAKE_CXX_COMPILER}
      -DVEK_BUILD_TYPE=${CMAKE_BUILD_TYPE}
      "-DVEK_CXX_FLAGS=${CMAKE_CXX_FLAGS}"
      "-DVEK_EXE_LINKER_FLAGS=${CMAKE_EXE_LINKER_FLAGS}"
      -P ${CMAKE_CURRENT_SOURCE_DIR}/VEKInstallTest.cmake)
  set_tests_properties(VEKInstallTest.${check} PROPERTIES
    SKIP_REGULAR_EXPRESSION "VEK_CHECK_SKIPPED"
    TIMEOUT 600)
  if(NOT check STREQUAL "AddSubdirectory")
    set_tests_properties(VEKInstallTest.${check} PROPERTIES RESOURCE_LOCK VEKInstallManifest)
  endif()
endforeach()

# Every VEK_* option of the build is described in the README.
add_test(NAME VEKReadmeOptionsTest
  COMMAND ${CMAKE_COMMAND} -DVEK_SOURCE_DIR=${PROJECT_SOURCE_DIR}
          -P ${CMAKE_CURRENT_SOURCE_DIR}/VEKReadmeOptionsTest.cmake)
