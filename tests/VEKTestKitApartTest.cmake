# Fails when a library of the runtime exports a symbol of the test kit, or
# when the test kit's libraries lack theirs: the test kit lives in libraries
# of its own, which production code never links. Run with cmake -P
# -DVEK_NM=<nm> -DVEK_RUNTIME_LIBRARIES=<lib;...> -DVEK_TESTKIT_LIBRARIES=<lib;...>.
cmake_minimum_required(VERSION 3.25)
foreach(library IN LISTS VEK_RUNTIME_LIBRARIES VEK_TESTKIT_LIBRARIES)
  execute_process(COMMAND "${VEK_NM}" -D -C --defined-only "${library}"
                  OUTPUT_VARIABLE symbols RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "cannot read the symbols of ${library}")
  endif()
  string(REGEX MATCHALL "[^\n]*TestKit::[^\n]*" kit_symbols "${symbols}")
  if(library IN_LIST VEK_RUNTIME_LIBRARIES AND kit_symbols)
    list(JOIN kit_symbols "\n  " kit_symbols)
    message(FATAL_ERROR "${library} exports test kit symbols:\n  ${kit_symbols}")
  endif()
  if(library IN_LIST VEK_TESTKIT_LIBRARIES AND NOT kit_symbols)
    message(FATAL_ERROR "${library} exports no test kit symbol")
  endif()
endforeach()
