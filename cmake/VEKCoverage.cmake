# Source-based coverage (the `coverage` preset: clang with
# -fprofile-instr-generate -fcoverage-mapping). The target coverage-report
# builds every target of the build (what the tests run), runs every test
# with its profiles sent to coverage/profiles, merges them and writes a
# summary of the library and the platform to coverage/summary.txt and an
# HTML report to coverage/html/index.html; it fails when a test fails.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "VEK_COVERAGE needs clang's source-based coverage: use the `coverage` preset")
endif()
string(REGEX MATCH "^[0-9]+" vek_clang_major "${CMAKE_CXX_COMPILER_VERSION}")
find_program(VEK_LLVM_PROFDATA NAMES llvm-profdata-${vek_clang_major} llvm-profdata REQUIRED)
find_program(VEK_LLVM_COV NAMES llvm-cov-${vek_clang_major} llvm-cov REQUIRED)

# Every target that `all` builds, from every directory of the project.
function(vek_all_targets variable directory)
  get_property(targets DIRECTORY "${directory}" PROPERTY BUILDSYSTEM_TARGETS)
  set(found)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(excluded ${target} EXCLUDE_FROM_ALL)
    if(NOT type MATCHES "^(INTERFACE_LIBRARY|UTILITY)$" AND NOT excluded)
      list(APPEND found ${target})
    endif()
  endforeach()
  get_property(subdirectories DIRECTORY "${directory}" PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    vek_all_targets(below "${subdirectory}")
    list(APPEND found ${below})
  endforeach()
  set(${variable} ${found} PARENT_SCOPE)
endfunction()

add_custom_target(coverage-report
  COMMAND ${CMAKE_COMMAND}
          -DBINARY_DIR=${PROJECT_BINARY_DIR}
          -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
          -DCTEST=${CMAKE_CTEST_COMMAND}
          -DPROFDATA=${VEK_LLVM_PROFDATA}
          -DLLVM_COV=${VEK_LLVM_COV}
          "-DOBJECTS=$<TARGET_FILE:VEKMatIntfServices>,$<TARGET_FILE:VEKMatFramework>,$<TARGET_FILE:VEKSystem>"
          -P ${PROJECT_SOURCE_DIR}/cmake/VEKCoverageReport.cmake
  USES_TERMINAL VERBATIM
  COMMENT "Running the tests with coverage and writing the report")
# Built before the tests run: the suites, the plugins they load, the tools.
vek_all_targets(vek_built_targets "${PROJECT_SOURCE_DIR}")
add_dependencies(coverage-report ${vek_built_targets})
