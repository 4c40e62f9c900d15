# Process-level stress: concurrent first use of lazily built state (each case
# many fresh processes; the tsan preset makes every race a failure) and
# load/unload cycles of the library, the example plugin and the platform.
if(NOT TARGET VEKSampleDomain OR NOT TARGET VEKSampleServices)
  return()  # both programs load the example plugins
endif()
set(VEK_STRESS_PROCESSES 50 CACHE STRING "Fresh processes per concurrent first-use case")

add_executable(VEKFirstUseStress stress/VEKFirstUseStress.cpp)
target_link_libraries(VEKFirstUseStress PRIVATE VEKMatIntfServices VEKMatFramework VEKSystem VEKSystemTestKit
                      vek_compile_options ${CMAKE_DL_LIBS})
target_compile_definitions(VEKFirstUseStress PRIVATE
  "VEK_SAMPLE_PLUGIN_PATH=\"$<TARGET_FILE:VEKSampleDomain>\""
  "VEK_CATALOG_DIR=\"${VEK_CATALOG_BUILD_DIR}\"")
add_dependencies(VEKFirstUseStress VEKSampleDomain)
foreach(case registry registry-sample env-lists catalog held-managers bag-nls-info
             meta-classes)
  add_test(NAME VEKFirstUseStress.${case}
           COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:VEKFirstUseStress> -DCASE=${case}
                   -DTIMES=${VEK_STRESS_PROCESSES}
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/stress/VEKRepeatProcess.cmake)
  set_tests_properties(VEKFirstUseStress.${case} PROPERTIES LABELS stress TIMEOUT 600)
endforeach()

# Links no library of the project: it opens them itself, and the library
# through a probe module that links it.
add_library(VEKCycleProbe MODULE stress/VEKCycleProbe.cpp)
target_link_libraries(VEKCycleProbe PRIVATE VEKMatIntfServices vek_compile_options)
add_executable(VEKLoadUnloadCycles stress/VEKLoadUnloadCycles.cpp)
target_link_libraries(VEKLoadUnloadCycles PRIVATE vek_compile_options ${CMAKE_DL_LIBS})
target_include_directories(VEKLoadUnloadCycles PRIVATE
  $<TARGET_PROPERTY:VEKSystem,INTERFACE_INCLUDE_DIRECTORIES>)
target_compile_definitions(VEKLoadUnloadCycles PRIVATE
  "VEK_SYSTEM_PATH=\"$<TARGET_FILE:VEKSystem>\""
  "VEK_SYSTEMTESTKIT_PATH=\"$<TARGET_FILE:VEKSystemTestKit>\""
  "VEK_MATFRAMEWORK_PATH=\"$<TARGET_FILE:VEKMatFramework>\""
  "VEK_MATINTFSERVICES_PATH=\"$<TARGET_FILE:VEKMatIntfServices>\""
  "VEK_SAMPLE_PLUGIN_PATH=\"$<TARGET_FILE:VEKSampleDomain>\""
  "VEK_SAMPLE_SERVICES_PATH=\"$<TARGET_FILE:VEKSampleServices>\""
  "VEK_CYCLE_PROBE_PATH=\"$<TARGET_FILE:VEKCycleProbe>\""
  "VEK_CATALOG_DIR=\"${VEK_CATALOG_BUILD_DIR}\"")
add_dependencies(VEKLoadUnloadCycles VEKCycleProbe VEKSystemTestKit VEKSampleDomain VEKSampleServices)
foreach(case library plugin services platform)
  add_test(NAME VEKLoadUnloadCycles.${case} COMMAND VEKLoadUnloadCycles ${case})
  set_tests_properties(VEKLoadUnloadCycles.${case} PROPERTIES LABELS stress TIMEOUT 600)
endforeach()

# The reader-writer pieces under the platform's tables, driven directly on 8
# threads (the test's own copy of the stripes, as every library has one).
vek_add_test(VEKReadMostlyStressTest SOURCES stress/VEKReadMostlyStressTest.cpp
  LIBS vek_internal_headers vek_thread_stripe)
