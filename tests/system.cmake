# Suites of the object model (VEKSystem), and the checks of the installed
# package: a find_package consumer and the pkg-config file.
target_sources(vek_test_support PRIVATE
  support/VEKSystemFakes.h
  support/VEKSystemFakes.cpp
)

vek_add_test(VEKSystemTest LIBS vek_internal_headers vek_thread_stripe SOURCES
  system/VEKSystemHandleTest.cpp
  system/VEKSystemLateTypeTest.cpp
  system/VEKSystemMetaClassTest.cpp
  system/VEKSystemTestKitTest.cpp
  system/VEKSystemMsgCatalogTest.cpp
  system/VEKSystemValueTypesTest.cpp
  system/VEKSystemConcurrencyTest.cpp
  system/VEKSystemLifetimeTest.cpp
  system/VEKSystemIdentityTest.cpp
)

# Removals from inside the removed code and waits for calls in flight; fork()
# amid threads inside the platform. Each stands alone: death tests and forks.
vek_add_test(VEKSystemRegistrationWaitTest SOURCES system/VEKSystemRegistrationWaitTest.cpp)
add_executable(VEKSystemForkTest system/VEKSystemForkTest.cpp)
target_link_libraries(VEKSystemForkTest PRIVATE VEKSystem GTest::gtest GTest::gtest_main
                      vek_compile_options)
target_compile_definitions(VEKSystemForkTest PRIVATE
  VEK_TEST_PLUGIN_PATH="$<TARGET_FILE:VEKTestPlugin>")
add_dependencies(VEKSystemForkTest VEKTestPlugin)
gtest_discover_tests(VEKSystemForkTest DISCOVERY_TIMEOUT 60 TEST_PREFIX "VEKSystemForkTest.")

# membarrier refused once threads run (a sandbox entered after start-up):
# readers and writers stay correct. Stands alone: the sandbox is for good.
vek_add_test(VEKSystemBarrierRefusedTest LIBS vek_internal_headers vek_thread_stripe ${CMAKE_DL_LIBS}
  SOURCES system/VEKSystemBarrierRefusedTest.cpp)
target_compile_definitions(VEKSystemBarrierRefusedTest PRIVATE
  VEK_TEST_PLUGIN_PATH="$<TARGET_FILE:VEKTestPlugin>")
add_dependencies(VEKSystemBarrierRefusedTest VEKTestPlugin)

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
vek_add_test(VEKSystemMsgCatalogMemoryTest SOURCES system/VEKSystemMsgCatalogMemoryTest.cpp)
vek_add_test(VEKSystemWeakRefMemoryTest SOURCES system/VEKSystemWeakRefMemoryTest.cpp)
# Replaces read(2), so it stands alone too.
vek_add_test(VEKSystemMsgCatalogChangeTest SOURCES system/VEKSystemMsgCatalogChangeTest.cpp)

# The installed package, as users see it: each check installs this build tree
# into a temporary prefix of its own (all but AddSubdirectory, which builds the
# sources inside a consumer's build). Installing writes the build tree's
# install manifest, hence the lock.
set(vek_package_checks AddSubdirectory)
if(VEK_INSTALL)
  list(APPEND vek_package_checks FindPackage PkgConfig Headers Version RelocatedCatalog
              Components PluginProjects)
endif()
foreach(check IN LISTS vek_package_checks)
  set(mode_of_FindPackage find_package)
  set(mode_of_PkgConfig pkg-config)
  set(mode_of_AddSubdirectory add_subdirectory)
  set(mode_of_Headers headers)
  set(mode_of_Version version)
  set(mode_of_RelocatedCatalog relocated-catalog)
  set(mode_of_Components components)
  set(mode_of_PluginProjects plugin-projects)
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
      -DVEK_EXAMPLES_PLUGIN_INSTALL_DIR=${VEK_EXAMPLES_PLUGIN_INSTALL_DIR}
      -DVEK_EXAMPLES_CATALOG_INSTALL_DIR=${VEK_EXAMPLES_CATALOG_INSTALL_DIR}
      -DVEK_WITH_TOOLS=${VEK_BUILD_TOOLS}
      -DVEK_WITH_EXAMPLES=${VEK_BUILD_EXAMPLES}
      -DVEK_CATALOG_PROGRAM_SOURCE=${CMAKE_CURRENT_SOURCE_DIR}/installed/VEKRelocatedCatalogMain.cpp
      -DVEK_HEADER_LIST=${CMAKE_CURRENT_SOURCE_DIR}/VEKInstalledHeaders.txt
      -DVEK_VERSION=${PROJECT_VERSION}
      -DVEK_SOVERSION=${VEK_SOVERSION}
      -DVEK_VERSION_CHECK_DIR=${CMAKE_CURRENT_SOURCE_DIR}/package/version
      -DVEK_TESTKIT_MISSING_DIR=${CMAKE_CURRENT_SOURCE_DIR}/package/testkit_missing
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
# The plugin's directory is searched for bare names (LD_LIBRARY_PATH).
vek_add_test(VEKSystemPluginTest SOURCES system/VEKSystemPluginLifetimeTest.cpp LIBS ${CMAKE_DL_LIBS}
  ENVIRONMENT_MODIFICATION "LD_LIBRARY_PATH=path_list_prepend:${CMAKE_LIBRARY_OUTPUT_DIRECTORY}")
# Two builds of one plugin that declare one class name differently.
foreach(variant IN ITEMS 1 64)
  add_library(VEKConflictPlugin_${variant} MODULE plugins/VEKConflictPlugin.cpp)
  target_link_libraries(VEKConflictPlugin_${variant} PRIVATE VEKSystem vek_compile_options)
  target_compile_definitions(VEKConflictPlugin_${variant} PRIVATE VEK_CONFLICT_PADDING=${variant})
endforeach()
target_compile_definitions(VEKSystemPluginTest PRIVATE
  VEK_TEST_PLUGIN_PATH="$<TARGET_FILE:VEKTestPlugin>"
  VEK_TEST_PLUGIN_FILE_NAME="$<TARGET_FILE_NAME:VEKTestPlugin>"
  VEK_CONFLICT_PLUGIN_PATH="$<TARGET_FILE:VEKConflictPlugin_1>"
  VEK_OTHER_CONFLICT_PLUGIN_PATH="$<TARGET_FILE:VEKConflictPlugin_64>")
add_dependencies(VEKSystemPluginTest VEKTestPlugin VEKConflictPlugin_1 VEKConflictPlugin_64)

# A plugin's own catalogs, beside its file: a plugin that registers nothing,
# copied by the suite beside the catalogs it needs.
add_library(VEKCatalogPlugin MODULE plugin/VEKCatalogPlugin.cpp)
target_link_libraries(VEKCatalogPlugin PRIVATE VEKSystem vek_compile_options)
vek_add_test(VEKSystemPluginCatalogTest SOURCES system/VEKSystemPluginCatalogTest.cpp LIBS ${CMAKE_DL_LIBS})
target_compile_definitions(VEKSystemPluginCatalogTest PRIVATE
  VEK_CATALOG_PLUGIN_PATH="$<TARGET_FILE:VEKCatalogPlugin>")
add_dependencies(VEKSystemPluginCatalogTest VEKCatalogPlugin)

# The VEK_DEBUG trace, from a program run with the variable set and unset.
add_executable(VEKDebugTraceProgram trace/VEKDebugTraceMain.cpp)
target_link_libraries(VEKDebugTraceProgram PRIVATE VEKMatIntfServices VEKMatFramework VEKSystem
                      vek_compile_options)
vek_add_test(VEKDebugTraceTest SOURCES system/VEKDebugTraceTest.cpp)
target_compile_definitions(VEKDebugTraceTest PRIVATE
  VEK_TRACE_PROGRAM_PATH="$<TARGET_FILE:VEKDebugTraceProgram>"
  VEK_TEST_PLUGIN_PATH="$<TARGET_FILE:VEKTestPlugin>")
add_dependencies(VEKDebugTraceTest VEKDebugTraceProgram VEKTestPlugin)

# The platform library loaded and unloaded by a program that is not linked to
# it (hence no shared test support, which links it).
add_library(VEKTestFrameworkPlugin MODULE plugin/VEKTestFrameworkPlugin.cpp)
target_link_libraries(VEKTestFrameworkPlugin PRIVATE VEKMatFramework VEKMatFrameworkTestKit
                      vek_compile_options)
add_executable(VEKSystemUnloadTest system/VEKSystemUnloadTest.cpp)
target_link_libraries(VEKSystemUnloadTest PRIVATE GTest::gtest_main vek_compile_options
                      ${CMAKE_DL_LIBS})
# The headers only: the program opens the platform itself.
target_include_directories(VEKSystemUnloadTest PRIVATE
  $<TARGET_PROPERTY:VEKSystem,INTERFACE_INCLUDE_DIRECTORIES>)
target_compile_definitions(VEKSystemUnloadTest PRIVATE
  VEK_TEST_PLUGIN_PATH="$<TARGET_FILE:VEKTestPlugin>"
  VEK_TEST_FRAMEWORK_PLUGIN_PATH="$<TARGET_FILE:VEKTestFrameworkPlugin>"
  VEK_SYSTEM_LIBRARY_PATH="$<TARGET_FILE:VEKSystem>"
  VEK_FRAMEWORK_LIBRARY_PATH="$<TARGET_FILE:VEKMatFramework>")
add_dependencies(VEKSystemUnloadTest VEKTestPlugin VEKTestFrameworkPlugin)
gtest_discover_tests(VEKSystemUnloadTest DISCOVERY_TIMEOUT 60 TEST_PREFIX "VEKSystemUnloadTest.")

# Every library exports only what its installed headers declare; the runtime
# libraries carry none of the test kit; the test kit's do, and the slots of
# the test hooks.
# The toolchain's nm and objcopy, which read the target's kind of file (in a
# cross build the build machine's read only their own).
set(VEK_NM "${CMAKE_NM}")
if(VEK_NM)
  set(vek_header_dirs)
  foreach(library VEKSystem VEKMatFramework VEKMatIntfServices VEKSystemTestKit
                  VEKMatFrameworkTestKit)
    string(APPEND vek_header_dirs "$<TARGET_PROPERTY:${library},INTERFACE_INCLUDE_DIRECTORIES>;")
  endforeach()
  add_test(NAME VEKTestKitApartTest
    COMMAND ${CMAKE_COMMAND} -DVEK_NM=${VEK_NM}
            "-DVEK_RUNTIME_LIBRARIES=$<TARGET_FILE:VEKSystem>;$<TARGET_FILE:VEKMatFramework>;$<TARGET_FILE:VEKMatIntfServices>"
            "-DVEK_TESTKIT_LIBRARIES=$<TARGET_FILE:VEKSystemTestKit>;$<TARGET_FILE:VEKMatFrameworkTestKit>"
            "-DVEK_HEADER_DIRS=${vek_header_dirs}"
            "-DVEK_HOOK_SLOTS=VEKSystemTestKitHooks;VEKMatFrameworkTestKitHooks"
            -P ${CMAKE_CURRENT_SOURCE_DIR}/VEKTestKitApartTest.cmake)
endif()

# The libraries and the inspector reach the system through the OS layer only.
add_test(NAME VEKOsLayerApartTest
  COMMAND ${CMAKE_COMMAND} -DVEK_SOURCE_DIR=${PROJECT_SOURCE_DIR}
          -P ${CMAKE_CURRENT_SOURCE_DIR}/VEKOsLayerApartTest.cmake)

# A host in C opens the library stack and closes it again: every library
# leaves. Not in sanitized builds, whose runtime must come first in the
# program.
# The C compiler is found as CMake finds it (CMAKE_C_COMPILER or CC, else the
# system's default); the presets name the C driver of their C++ compiler, so
# that the build's linker flags suit it. Without a C compiler the test is left
# out.
include(CheckLanguage)
check_language(C)
if(CMAKE_C_COMPILER AND NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize")
  enable_language(C)
  add_executable(VEKCHostUnloadTest unload/VEKCHostUnload.c)
  target_link_libraries(VEKCHostUnloadTest PRIVATE vek_compile_options ${CMAKE_DL_LIBS})
  target_compile_definitions(VEKCHostUnloadTest PRIVATE
    VEK_MATINTFSERVICES_PATH="$<TARGET_FILE:VEKMatIntfServices>"
    VEK_MATFRAMEWORK_PATH="$<TARGET_FILE:VEKMatFramework>"
    VEK_SYSTEM_PATH="$<TARGET_FILE:VEKSystem>")
  add_dependencies(VEKCHostUnloadTest VEKMatIntfServices)
  add_test(NAME VEKCHostUnloadTest COMMAND VEKCHostUnloadTest)
endif()

# The libraries carry no path of the machine that built them. Not in the
# sanitized builds, whose runtimes record each module's source path in its
# data.
string(FIND "${CMAKE_CXX_FLAGS}" "-fsanitize" vek_sanitize_at)
set(vek_sanitized OFF)
if(NOT vek_sanitize_at EQUAL -1)
  set(vek_sanitized ON)
endif()
set(VEK_OBJCOPY "${CMAKE_OBJCOPY}")
if(VEK_OBJCOPY AND NOT vek_sanitized)
  add_test(NAME VEKNoBuildPathsTest
    COMMAND ${CMAKE_COMMAND} -DVEK_OBJCOPY=${VEK_OBJCOPY}
            -DVEK_BUILD_DIR=${PROJECT_BINARY_DIR}
            "-DVEK_LIBRARIES=$<TARGET_FILE_NAME:VEKSystem>;$<TARGET_FILE_NAME:VEKMatFramework>;$<TARGET_FILE_NAME:VEKMatIntfServices>;$<TARGET_FILE_NAME:VEKSystemTestKit>;$<TARGET_FILE_NAME:VEKMatFrameworkTestKit>"
            "-DVEK_PATHS=${PROJECT_SOURCE_DIR};${PROJECT_BINARY_DIR}"
            -DVEK_WORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/VEKNoBuildPathsTest
            "-DVEK_DATA_ONLY=$<BOOL:${VEK_COVERAGE}>"
            -P ${CMAKE_CURRENT_SOURCE_DIR}/VEKNoBuildPathsTest.cmake)
  set_tests_properties(VEKNoBuildPathsTest PROPERTIES RESOURCE_LOCK VEKInstallManifest)
endif()

# Subscriptions whose callback is a plugin's code, while it is unloaded.
add_library(VEKSubscriberPlugin MODULE plugin/VEKSubscriberPlugin.cpp)
target_link_libraries(VEKSubscriberPlugin PRIVATE VEKSystem vek_compile_options)
vek_add_test(VEKNotificationPluginTest SOURCES system/VEKNotificationPluginTest.cpp
             LIBS ${CMAKE_DL_LIBS})
target_compile_definitions(VEKNotificationPluginTest PRIVATE
  VEK_SUBSCRIBER_PLUGIN_PATH="$<TARGET_FILE:VEKSubscriberPlugin>")
add_dependencies(VEKNotificationPluginTest VEKSubscriberPlugin)
