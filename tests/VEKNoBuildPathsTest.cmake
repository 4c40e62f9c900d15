# Fails when a library's data (the sections a loaded program reads, debug
# information left aside) holds the path of the source or build tree, as
# __FILE__ would put there. Run with cmake -P and:
#   VEK_OBJCOPY    objcopy
#   VEK_LIBRARIES  the libraries (list)
#   VEK_PATHS      the paths none may hold (list)
#   VEK_WORK_DIR   where the sections are written
cmake_minimum_required(VERSION 3.25)
file(MAKE_DIRECTORY "${VEK_WORK_DIR}")
foreach(library IN LISTS VEK_LIBRARIES)
  get_filename_component(name "${library}" NAME)
  set(data "${VEK_WORK_DIR}/${name}.data")
  execute_process(COMMAND "${VEK_OBJCOPY}" -O binary --only-section=.rodata
                          --only-section=.data --only-section=.data.rel.ro "${library}" "${data}"
                  RESULT_VARIABLE result ERROR_VARIABLE error)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "cannot read the data of ${library}: ${error}")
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
