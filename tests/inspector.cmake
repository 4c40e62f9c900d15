# Suites of the vekmat inspector: its command line, plugins that are broken
# or fail while loading, its text and JSON writers, the ./vekmat wrapper
# script and the installed tool.
if(NOT TARGET vekmat)
  return()
endif()

# Plugins that fail while loading, one per way of failing.
set(vek_broken_plugins)
foreach(failure THROWS CRASHES EXITS HANGS WRITES_ZEROS FORGES_STEPS CLOSES_AND_LOOPS EXECS
                LEAVES_DAEMON)
  string(TOLOWER ${failure} name)
  set(target VEKBrokenPlugin_${name})
  add_library(${target} MODULE plugins/VEKBrokenPlugin.cpp)
  target_compile_definitions(${target} PRIVATE VEK_BROKEN_PLUGIN_${failure})
  target_link_libraries(${target} PRIVATE vek_compile_options)
  set_target_properties(${target} PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/plugins)
  list(APPEND vek_broken_plugins ${target})
endforeach()

# Plugins with one fault each for `vekmat check`.
set(vek_check_plugins)
foreach(fault CLASH NULL_COMPONENT DEAF_IMPLEMENTATION LEAK LEFT_REGISTRATION STAYS_MAPPED
              HANGS_WHEN_ASKED UNASKED_MANAGER FAILING_MANAGER EMPTY_TYPE_MANAGER SHADOW NOTHING
              REGISTERS_ALL COUNTS_LOADS DEAF_SERVICE MISSPELT_LATE_TYPE CRASHES_WHEN_ASKED
              MISSING_CATALOG MISSING_KEY OWN_CATALOG OWN_CATALOG_MISSING_KEY)
  string(TOLOWER ${fault} name)
  set(target VEKCheckPlugin_${name})
  add_library(${target} MODULE check_plugins/VEKCheckPlugin.cpp)
  target_compile_definitions(${target} PRIVATE VEK_CHECK_PLUGIN_${fault})
  target_link_libraries(${target} PRIVATE VEKMatIntfServices VEKMatFramework VEKSystem
                        vek_compile_options)
  set_target_properties(${target} PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/check_plugins)
  list(APPEND vek_check_plugins ${target})
endforeach()
target_link_options(VEKCheckPlugin_stays_mapped PRIVATE "LINKER:-z,nodelete")
# The catalog of the own_catalog plugins, in the folder beside them.
configure_file(check_plugins/VEKCheckOwnCatalog.nls
               ${CMAKE_CURRENT_BINARY_DIR}/check_plugins/msgcatalog/VEKCheckOwnCatalog.nls COPYONLY)
# Plugins that subscribe as they load: one ends its subscription as it
# unloads, one leaves it.
foreach(variant subscribes left_subscription)
  set(target VEKCheckPlugin_${variant})
  add_library(${target} MODULE check_plugins/VEKCheckSubscriptionPlugin.cpp)
  target_link_libraries(${target} PRIVATE VEKSystem vek_compile_options)
  set_target_properties(${target} PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/check_plugins)
  list(APPEND vek_check_plugins ${target})
endforeach()
target_compile_definitions(VEKCheckPlugin_left_subscription PRIVATE
                           VEK_CHECK_PLUGIN_LEFT_SUBSCRIPTION)

vek_add_inspector_test(VEKMatInspectorTest
  SOURCES inspector/VEKMatInspectorTest.cpp inspector/VEKMatInspectorPluginTest.cpp
          inspector/VEKMatCheckCommandTest.cpp inspector/VEKMatCatalogsCommandTest.cpp
  DEFINITIONS
    "VEKMAT_VERSION=\"${PROJECT_VERSION}\""
    "VEK_THROWING_PLUGIN_PATH=\"$<TARGET_FILE:VEKBrokenPlugin_throws>\""
    "VEK_CRASHING_PLUGIN_PATH=\"$<TARGET_FILE:VEKBrokenPlugin_crashes>\""
    "VEK_EXITING_PLUGIN_PATH=\"$<TARGET_FILE:VEKBrokenPlugin_exits>\""
    "VEK_HANGING_PLUGIN_PATH=\"$<TARGET_FILE:VEKBrokenPlugin_hangs>\""
    "VEK_BROKEN_PLUGIN_DIR=\"${CMAKE_CURRENT_BINARY_DIR}/plugins\""
    "VEK_CHECK_PLUGIN_DIR=\"${CMAKE_CURRENT_BINARY_DIR}/check_plugins\""
  DEPENDS ${vek_broken_plugins} ${vek_check_plugins})
if(TARGET VEKSampleDomain)
  target_compile_definitions(VEKMatInspectorTest PRIVATE
    "VEK_SAMPLE_PLUGIN_PATH=\"$<TARGET_FILE:VEKSampleDomain>\"")
  add_dependencies(VEKMatInspectorTest VEKSampleDomain)
endif()
if(TARGET VEKSampleServices)
  target_compile_definitions(VEKMatInspectorTest PRIVATE
    "VEK_SAMPLE_SERVICES_PLUGIN_PATH=\"$<TARGET_FILE:VEKSampleServices>\"")
  add_dependencies(VEKMatInspectorTest VEKSampleServices)
endif()

# The writers and the catalog checker, built from the tool's own sources;
# the checker beside the platform's catalog reader, built from its source.
vek_add_test(VEKMatInspectorTextTest
  SOURCES inspector/VEKMatInspectorTextTest.cpp inspector/VEKMatCatalogFormatTest.cpp
          ${PROJECT_SOURCE_DIR}/tools/vekmat/VEKCatalogFileCheck.cpp
          ${PROJECT_SOURCE_DIR}/tools/vekmat/VEKJsonWriter.cpp
          ${PROJECT_SOURCE_DIR}/tools/vekmat/VEKTextTable.cpp
          ${PROJECT_SOURCE_DIR}/tools/vekmat/VEKUtf8.cpp
          ${PROJECT_SOURCE_DIR}/platform/system/src/catalogs/VEKMsgCatalogFile.cpp
  LIBS vek_text_formats vek_os VEKSystem)
target_include_directories(VEKMatInspectorTextTest PRIVATE ${PROJECT_SOURCE_DIR}/tools/vekmat
                           ${PROJECT_SOURCE_DIR}/platform/system/src)

# The ./vekmat wrapper script, on a copy of the sources: it builds the tree
# anew, so it runs in one preset (dev) only.
option(VEK_TEST_WRAPPER_SCRIPT "Run the ./vekmat wrapper script's test (it builds a copy of the sources)" ON)
if(VEK_TEST_WRAPPER_SCRIPT)
  add_test(NAME VEKMatWrapperScriptTest
    COMMAND ${CMAKE_COMMAND}
      -DVEK_SOURCE_DIR=${PROJECT_SOURCE_DIR}
      -DVEK_WORK_ROOT=${CMAKE_CURRENT_BINARY_DIR}/VEKMatWrapperScriptTest
      -DVEK_CXX_COMPILER=${CMAKE_CXX_COMPILER}
      -DVEK_VERSION=${PROJECT_VERSION}
      -P ${CMAKE_CURRENT_SOURCE_DIR}/VEKMatWrapperScriptTest.cmake)
  set_tests_properties(VEKMatWrapperScriptTest PROPERTIES TIMEOUT 900)
endif()

# The installed tool in a moved prefix. Installing writes the build tree's
# install manifest, hence the lock shared with the other install checks.
if(TARGET VEKSampleDomain)
  add_test(NAME VEKMatInstalledInspectorTest
    COMMAND ${CMAKE_COMMAND}
      -DVEK_BUILD_DIR=${PROJECT_BINARY_DIR}
      -DVEK_WORK_ROOT=${CMAKE_CURRENT_BINARY_DIR}/VEKMatInstalledInspectorTest
      -DVEK_VERSION=${PROJECT_VERSION}
      -P ${CMAKE_CURRENT_SOURCE_DIR}/VEKMatInstalledInspectorTest.cmake)
  set_tests_properties(VEKMatInstalledInspectorTest PROPERTIES
    RESOURCE_LOCK VEKInstallManifest
    TIMEOUT 600)
endif()

# The platform's listings of its registration tables, which `check` reads.
vek_add_test(VEKRegistrationListingTest SOURCES system/VEKRegistrationListingTest.cpp
  LIBS VEKMatFramework VEKSystem)

# The wrapper script's test runs in the dev preset alone.
add_test(NAME VEKPresetsTest
  COMMAND ${CMAKE_COMMAND} -DVEK_SOURCE_DIR=${PROJECT_SOURCE_DIR}
          -P ${CMAKE_CURRENT_SOURCE_DIR}/VEKPresetsTest.cmake)
