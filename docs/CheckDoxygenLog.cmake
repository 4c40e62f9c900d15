# Runs Doxygen and fails when it wrote any warning: cmake -P with
# VEK_DOXYGEN (the program), VEK_DOXYFILE and VEK_WARNING_LOG.
cmake_minimum_required(VERSION 3.25)
file(REMOVE "${VEK_WARNING_LOG}")
execute_process(COMMAND "${VEK_DOXYGEN}" "${VEK_DOXYFILE}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "doxygen failed (${result})")
endif()
file(READ "${VEK_WARNING_LOG}" warnings)
string(STRIP "${warnings}" warnings)
if(NOT warnings STREQUAL "")
  message(FATAL_ERROR "Doxygen warnings (see ${VEK_WARNING_LOG}):\n${warnings}")
endif()
