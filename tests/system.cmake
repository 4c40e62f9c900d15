# Suites of the object model (VEKSystem), and the checks of the installed
# package: a find_package consumer and the pkg-config file.
target_sources(vek_test_support PRIVATE
  support/VEKSystemFakes.h
  support/VEKSystemFakes.cpp
)

vek_add_test(VEKSystemTest LIBS vek_internal_headers SOURCES
  VEKSystemHandleTest.cpp
  VEKSystemLateTypeTest.cpp
  VEKSystemMetaClassTest.cpp
  VEKSystemTestKitTest.cpp
  VEKSystemMsgCatalogTest.cpp
  VEKSystemValueTypesTest.cpp
  VEKSystemConcurrencyTest.cpp
  VEKSystemLifetimeTest.cpp
  VEKSystemIdentityTest.cpp
)

# Removals from inside the removed code and waits for calls in flight; fork()
# amid threads inside the platform. Each stands alone: death tests and forks.
vek_add_test(VEKSystemRegistrationWaitTest SOURCES VEKSystemRegistrationWaitTest.cpp)
add_executable(VEKSystemForkTest VEKSystemForkTest.cpp)
target_link_libraries(VEKSystemForkTest PRIVATE VEKSystem GTest::gtest GTest::gtest_main
                      vek_compile_options)
gtest_discover_tests(VEKSystemForkTest DISCOVERY_TIMEOUT 60 TEST_PREFIX "VEKSystemForkTest.")

# A host whose static TLS reserve is used up still opens the libraries. It
# links none of them, and the module it fills the reserve with is its own.
add_library(VEKStaticTlsHog MODULE tls/VEKStaticTlsHog.cpp)
target_link_libraries(VEKStaticTlsHog PRIVATE vek_compile_options)
add_executable(VEKStaticTlsReserveTest tls/VEKStaticTlsReserveMain.cpp)
target_link_libraries(VEKStaticTlsReserveTest PRIVATE vek_compile_options ${CMAKE_DL_LIBS})
target_compile_definitions(VEKStaticTlsReserveTest PRIVATE
  "VEK_STATIC_TLS_HOG_PATH=\"$<TARGET_FILE:VEKStaticTlsHog>\""
  "VEK_SYSTEM_PATH=\"$<TARGET_FILE:VEKSystem>\""
  "VEK_MATFRAMEWORK_PATH=\"$<TARGET_FILE:VEKMatFramework>\""
  "VEK_MATINTFSERVICES_PATH=\"$<TARGET_FILE:VEKMatIntfServices>\"")
add_dependencies(VEKStaticTlsReserveTest VEKStaticTlsHog VEKSystem VEKMatFramework
                 VEKMatIntfServices)
add_test(NAME VEKStaticTlsReserveTest COMMAND VEKStaticTlsReserveTest)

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

# VEK_IMPLEMENT_CLASS refuses a base the class does not derive from: building
# the probe must fail with the macro's own message.
add_library(vek_foreign_base_probe OBJECT EXCLUDE_FROM_ALL
  compile_fail/VEKImplementClassForeignBase.cpp)
target_link_libraries(vek_foreign_base_probe PRIVATE VEKSystem)
add_test(NAME VEKSystemCompileCheck.ImplementClassRefusesAForeignBase
  COMMAND ${CMAKE_COMMAND} --build ${PROJECT_BINARY_DIR} --target vek_foreign_base_probe)
set_tests_properties(VEKSystemCompileCheck.ImplementClassRefusesAForeignBase PROPERTIES
  PASS_REGULAR_EXPRESSION "VEKForeignBaseProbe does not derive from VEKIAlias"
  RESOURCE_LOCK VEKBuildTree)

# A plugin built for the suite, loaded and unloaded while in use.
add_library(VEKTestPlugin MODULE plugin/VEKTestPlugin.cpp)
target_link_libraries(VEKTestPlugin PRIVATE VEKSystem vek_compile_options)
vek_add_test(VEKSystemPluginTest SOURCES VEKSystemPluginLifetimeTest.cpp LIBS ${CMAKE_DL_LIBS})
target_compile_definitions(VEKSystemPluginTest PRIVATE
  VEK_TEST_PLUGIN_PATH="$<TARGET_FILE:VEKTestPlugin>")
add_dependencies(VEKSystemPluginTest VEKTestPlugin)

# The platform library loaded and unloaded by a program that is not linked to
# it (hence no shared test support, which links it).
add_library(VEKTestFrameworkPlugin MODULE plugin/VEKTestFrameworkPlugin.cpp)
target_link_libraries(VEKTestFrameworkPlugin PRIVATE VEKMatFramework VEKMatFrameworkTestKit
                      vek_compile_options)
add_executable(VEKSystemUnloadTest VEKSystemUnloadTest.cpp)
target_link_libraries(VEKSystemUnloadTest PRIVATE GTest::gtest_main vek_compile_options
                      ${CMAKE_DL_LIBS})
target_compile_definitions(VEKSystemUnloadTest PRIVATE
  VEK_TEST_PLUGIN_PATH="$<TARGET_FILE:VEKTestPlugin>"
  VEK_TEST_FRAMEWORK_PLUGIN_PATH="$<TARGET_FILE:VEKTestFrameworkPlugin>"
  VEK_SYSTEM_LIBRARY_PATH="$<TARGET_FILE:VEKSystem>"
  VEK_FRAMEWORK_LIBRARY_PATH="$<TARGET_FILE:VEKMatFramework>")
add_dependencies(VEKSystemUnloadTest VEKTestPlugin VEKTestFrameworkPlugin)
gtest_discover_tests(VEKSystemUnloadTest DISCOVERY_TIMEOUT 60 TEST_PREFIX "VEKSystemUnloadTest.")

# The runtime libraries carry none of the test kit; the test kit's do.
find_program(VEK_NM NAMES nm)
if(VEK_NM)
  add_test(NAME VEKTestKitApartTest
    COMMAND ${CMAKE_COMMAND} -DVEK_NM=${VEK_NM}
            "-DVEK_RUNTIME_LIBRARIES=$<TARGET_FILE:VEKSystem>;$<TARGET_FILE:VEKMatFramework>;$<TARGET_FILE:VEKMatIntfServices>"
            "-DVEK_TESTKIT_LIBRARIES=$<TARGET_FILE:VEKSystemTestKit>;$<TARGET_FILE:VEKMatFrameworkTestKit>"
            -P ${CMAKE_CURRENT_SOURCE_DIR}/VEKTestKitApartTest.cmake)
endif()
