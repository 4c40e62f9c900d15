# Runs the ./vekmat wrapper script of a copy of the source tree, the way a
# developer runs it on a fresh clone: its own build must configure neither
# the tests nor the benchmarks (so GoogleTest is not needed), a compile error
# must reach stderr with exit status 1, the first run must say in one line
# that it builds and where, and a later good build must print nothing but
# the tool's own output. Run with cmake -P and:
#   VEK_SOURCE_DIR   the source tree to copy
#   VEK_WORK_ROOT    where this run makes its own temporary directory
#   VEK_CXX_COMPILER the compiler the copy is built with
#   VEK_VERSION      the project version vekmat --version must print
cmake_minimum_required(VERSION 3.21)

include(${CMAKE_CURRENT_LIST_DIR}/VEKScriptTestSupport.cmake)
vek_require(VEK_SOURCE_DIR VEK_WORK_ROOT VEK_CXX_COMPILER VEK_VERSION)
vek_scratch_directory(work "${VEK_WORK_ROOT}")

# The sources without build trees or version control.
set(source "${work}/source")
file(GLOB entries RELATIVE "${VEK_SOURCE_DIR}" "${VEK_SOURCE_DIR}/*" "${VEK_SOURCE_DIR}/.*")
foreach(entry IN LISTS entries)
  if(NOT entry MATCHES "^(build|\\.git)$")
    file(COPY "${VEK_SOURCE_DIR}/${entry}" DESTINATION "${source}")
  endif()
endforeach()

# Configuring the tests or the benchmarks now stops the configuration.
foreach(dir tests bench)
  file(WRITE "${source}/${dir}/CMakeLists.txt"
       "message(FATAL_ERROR \"the tool's build configured ${dir}/\")\n")
endforeach()

set(ENV{CXX} "${VEK_CXX_COMPILER}")
set(ENV{CMAKE_BUILD_PARALLEL_LEVEL} 4)
unset(ENV{CMAKE_GENERATOR})

# Runs the wrapper with the arguments given; sets code, out and err.
function(run_wrapper)
  execute_process(COMMAND "${source}/vekmat" ${ARGN}
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE error)
  set(code "${result}" PARENT_SCOPE)
  set(out "${output}" PARENT_SCOPE)
  set(err "${error}" PARENT_SCOPE)
endfunction()

set(main "${source}/tools/vekmat/main.cpp")
file(READ "${main}" good_main)
file(APPEND "${main}" "#error vekmat wrapper test: broken on purpose\n")
run_wrapper(--version)
# The first run says, in its first line, that it builds and where.
string(FIND "${err}" "vekmat: building the tool first, in ${source}/build/vekmat (this takes a while)\n" at)
if(NOT at EQUAL 0)
  message(FATAL_ERROR "the first run did not say that it builds; stderr:\n${err}")
endif()
if(NOT code EQUAL 1 OR NOT out STREQUAL "" OR NOT err MATCHES "broken on purpose")
  message(FATAL_ERROR "a compile error gave exit status ${code}, stdout '${out}', stderr:\n${err}")
endif()

file(WRITE "${main}" "${good_main}")
run_wrapper(--version)
if(NOT code EQUAL 0 OR NOT out STREQUAL "vekmat ${VEK_VERSION}\n" OR NOT err STREQUAL "")
  message(FATAL_ERROR "a good build gave exit status ${code}, stdout '${out}', stderr:\n${err}")
endif()
run_wrapper(domains --load sample --json)
if(NOT code EQUAL 0 OR NOT out MATCHES "\"disc\":\"dsc_matref_rep_Sample\"")
  message(FATAL_ERROR "domains --load sample gave exit status ${code}, stdout '${out}', stderr:\n${err}")
endif()

file(REMOVE_RECURSE "${work}")
