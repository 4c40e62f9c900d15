# cmake -DPROGRAM=path -DCASE=name -DTIMES=n -P VEKRepeatProcess.cmake
# Runs "PROGRAM CASE" TIMES times, each a fresh process, and fails on the
# first run that does not exit 0, showing what it wrote.
foreach(run RANGE 1 ${TIMES})
  execute_process(COMMAND ${PROGRAM} ${CASE}
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${CASE}: run ${run} of ${TIMES} ended with ${result}\n${out}${err}")
  endif()
endforeach()
message(STATUS "${CASE}: ${TIMES} runs passed")
