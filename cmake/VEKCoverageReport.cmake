# Run by the coverage-report target (cmake -P): tests, merge, report.
set(out ${BINARY_DIR}/coverage)
file(REMOVE_RECURSE ${out})
file(MAKE_DIRECTORY ${out}/profiles)

# %m merges the profiles of one binary in place; %p keeps concurrent
# processes of it apart.
set(ENV{LLVM_PROFILE_FILE} "${out}/profiles/%p-%m.profraw")
execute_process(COMMAND ${CTEST} --test-dir ${BINARY_DIR} -j 4 --output-on-failure
                RESULT_VARIABLE tests_result)

file(GLOB raw ${out}/profiles/*.profraw)
execute_process(COMMAND ${PROFDATA} merge -sparse ${raw} -o ${out}/merged.profdata
                COMMAND_ERROR_IS_FATAL ANY)

string(REPLACE "," ";" OBJECTS "${OBJECTS}")
list(GET OBJECTS 0 first)
list(REMOVE_AT OBJECTS 0)
set(objects ${first})
foreach(object ${OBJECTS})
  list(APPEND objects -object ${object})
endforeach()
# Only the project's own sources of the two layers: not tests, tools or
# generated files.
set(ignore "(${BINARY_DIR}|/usr/|/tests/|/tools/|/examples/|/bench/|/fuzz/)")

execute_process(COMMAND ${LLVM_COV} report ${objects} -instr-profile=${out}/merged.profdata
                        -ignore-filename-regex=${ignore} -show-branch-summary
                OUTPUT_FILE ${out}/summary.txt COMMAND_ERROR_IS_FATAL ANY)
foreach(layer VEKMatInterfaces platform)
  execute_process(COMMAND ${LLVM_COV} report ${objects} -instr-profile=${out}/merged.profdata
                          -ignore-filename-regex=${ignore} -show-branch-summary
                          ${SOURCE_DIR}/${layer}
                  OUTPUT_VARIABLE layer_report COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCH "\nTOTAL[^\n]*" total "${layer_report}")
  string(STRIP "${total}" total)
  file(APPEND ${out}/summary.txt "\n${layer}: ${total}\n")
endforeach()
execute_process(COMMAND ${LLVM_COV} show ${objects} -instr-profile=${out}/merged.profdata
                        -ignore-filename-regex=${ignore} -show-branches=count
                        -format=html -output-dir=${out}/html
                COMMAND_ERROR_IS_FATAL ANY)
file(READ ${out}/summary.txt summary)
message("${summary}")
message("HTML report: ${out}/html/index.html")
# The report is written either way; a failed test fails the target.
if(NOT tests_result EQUAL 0)
  message(FATAL_ERROR "some tests failed (ctest gave ${tests_result}); the report covers the runs made")
endif()
