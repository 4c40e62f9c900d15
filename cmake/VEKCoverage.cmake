# Source-based coverage (the `coverage` preset: clang with
# -fprofile-instr-generate -fcoverage-mapping). The target coverage-report
# runs every test with its profiles sent to coverage/profiles, merges them
# and writes a summary of the library and the platform to
# coverage/summary.txt and an HTML report to coverage/html/index.html.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "VEK_COVERAGE needs clang's source-based coverage: use the `coverage` preset")
endif()
string(REGEX MATCH "^[0-9]+" vek_clang_major "${CMAKE_CXX_COMPILER_VERSION}")
find_program(VEK_LLVM_PROFDATA NAMES llvm-profdata-${vek_clang_major} llvm-profdata REQUIRED)
find_program(VEK_LLVM_COV NAMES llvm-cov-${vek_clang_major} llvm-cov REQUIRED)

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
