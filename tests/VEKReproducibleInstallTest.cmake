# Builds the sources twice, in two build trees at paths of different lengths,
# installs both (every component, the examples too) to the same prefix in two
# staging directories, and fails unless they hold the same files with the
# same bytes: nothing of a build tree's path may reach an installed file, not
# even its length or a hash of it (a build ID). Run with cmake -P and:
#   VEK_SOURCE_DIR    the source tree
#   VEK_WORK_ROOT     where this run makes its own temporary directory
#   VEK_CXX_COMPILER  the C++ compiler
#   VEK_C_COMPILER    the C compiler (may be empty)
#   VEK_GENERATOR     the CMake generator
cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/VEKScriptTestSupport.cmake)
vek_require(VEK_SOURCE_DIR VEK_WORK_ROOT VEK_CXX_COMPILER VEK_GENERATOR)
vek_scratch_directory(work "${VEK_WORK_ROOT}")

# The tests and benchmarks install nothing; the release build is what is
# shipped.
set(options -DCMAKE_BUILD_TYPE=Release -DVEK_BUILD_TESTS=OFF -DVEK_BUILD_BENCHMARKS=OFF
            -DVEK_BUILD_EXAMPLES=ON -DVEK_BUILD_TOOLS=ON -DCMAKE_CXX_COMPILER=${VEK_CXX_COMPILER})
if(VEK_C_COMPILER)
  list(APPEND options -DCMAKE_C_COMPILER=${VEK_C_COMPILER})
endif()
unset(ENV{CMAKE_BUILD_PARALLEL_LEVEL})

# Configures, builds and stages one tree; sets files_<name> to the staged
# files, relative to the staging directory.
function(build_and_stage name)
  set(tree "${work}/${name}")
  set(stage "${work}/stage-${name}")
  execute_process(COMMAND ${CMAKE_COMMAND} -S "${VEK_SOURCE_DIR}" -B "${tree}" -G "${VEK_GENERATOR}"
                          ${options}
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${output}configuring ${tree} failed")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} --build "${tree}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${output}building ${tree} failed")
  endif()
  foreach(component "" Examples)
    set(component_option)
    if(component)
      set(component_option --component ${component})
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E env "DESTDIR=${stage}"
                            ${CMAKE_COMMAND} --install "${tree}" --prefix /opt/vek ${component_option}
                    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "${output}installing ${tree} failed")
    endif()
  endforeach()
  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${stage}" "${stage}/*")
  list(SORT files)
  set(files_${name} "${files}" PARENT_SCOPE)
endfunction()

build_and_stage(a)
build_and_stage(a-build-tree-whose-path-is-much-longer-than-the-first)
set(short a)
set(long a-build-tree-whose-path-is-much-longer-than-the-first)

if(NOT files_${short} STREQUAL files_${long})
  message(FATAL_ERROR "the two trees install different files:\n${files_${short}}\n"
                      "against\n${files_${long}}")
endif()
list(LENGTH files_${short} count)
if(count EQUAL 0)
  message(FATAL_ERROR "nothing was installed")
endif()
set(differing)
foreach(file IN LISTS files_${short})
  # A link is compared by where it points, its file once, by its bytes.
  if(IS_SYMLINK "${work}/stage-${short}/${file}")
    file(READ_SYMLINK "${work}/stage-${short}/${file}" first)
    file(READ_SYMLINK "${work}/stage-${long}/${file}" second)
  else()
    file(SHA256 "${work}/stage-${short}/${file}" first)
    file(SHA256 "${work}/stage-${long}/${file}" second)
  endif()
  if(NOT first STREQUAL second)
    list(APPEND differing "${file}")
  endif()
endforeach()
if(differing)
  list(LENGTH differing bad)
  list(JOIN differing "\n  " listed)
  message(FATAL_ERROR "${bad} of ${count} installed files differ between the trees:\n  ${listed}")
endif()
message(STATUS "${count} installed files, identical from both trees")
file(REMOVE_RECURSE "${work}")
