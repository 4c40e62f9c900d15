# Helpers of the test scripts run with cmake -P.

# Stops unless every variable named is set.
function(vek_require)
  foreach(required IN LISTS ARGN)
    if(NOT DEFINED ${required})
      message(FATAL_ERROR "${required} is not set")
    endif()
  endforeach()
endfunction()

# Makes a directory of this run's own below root, so that runs side by side
# never share one, and sets variable to its path.
function(vek_scratch_directory variable root)
  file(MAKE_DIRECTORY "${root}")
  execute_process(COMMAND mktemp -d "${root}/run.XXXXXX"
                  OUTPUT_VARIABLE work OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE result)
  if(NOT result EQUAL 0 OR NOT IS_DIRECTORY "${work}")
    message(FATAL_ERROR "cannot make a temporary directory under ${root}")
  endif()
  set(${variable} "${work}" PARENT_SCOPE)
endfunction()
