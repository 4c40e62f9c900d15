# Installs the Runtime and TestKit components of a build tree and fails when
# an installed library holds the path of the source or build tree, as
# __FILE__ or the debug information would put there: the whole file, or
# with VEK_DATA_ONLY the data a loaded program reads (the coverage build
# records its source paths in sections of its own). Run with cmake -P and:
#   VEK_OBJCOPY    objcopy
#   VEK_BUILD_DIR  the build tree
#   VEK_LIBRARIES  the libraries' file names (list)
#   VEK_PATHS      the paths none may hold (list)
#   VEK_WORK_DIR   where the sections are written
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${VEK_WORK_DIR}")
foreach(component Runtime TestKit)
  execute_process(COMMAND ${CMAKE_COMMAND} --install "${VEK_BUILD_DIR}" --prefix "${VEK_WORK_DIR}/prefix"
                          --component ${component}
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${output}installing the ${component} component failed")
  endif()
endforeach()
foreach(name IN LISTS VEK_LIBRARIES)
  file(GLOB library "${VEK_WORK_DIR}/prefix/lib*/${name}")
  if(NOT library)
    message(FATAL_ERROR "${name} was not installed")
  endif()
  set(data "${VEK_WORK_DIR}/${name}.data")
  execute_process(COMMAND "${VEK_OBJCOPY}" -O binary --only-section=.rodata
                          --only-section=.data --only-section=.data.rel.ro "${library}" "${data}"
                  RESULT_VARIABLE result ERROR_VARIABLE error)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "cannot read the data of ${library}: ${error}")
  endif()
  if(NOT VEK_DATA_ONLY)
    set(data "${library}")
  endif()
  file(READ "${data}" text HEX)
  file(SIZE "${data}" size)
  if(size EQUAL 0)
    message(FATAL_ERROR "${library} has no data to read")
  endif()
  foreach(path IN LISTS VEK_PATHS)
    string(HEX "${path}/" needle)
    string(FIND "${text}" "${needle}" at)
    if(NOT at EQUAL -1)
      message(FATAL_ERROR "${library} holds the build machine's path ${path}")
    endif()
  endforeach()
endforeach()
