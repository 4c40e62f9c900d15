# Installs a build tree into a temporary prefix (the default components, then
# the Examples component), moves the prefix elsewhere and runs the installed
# vekmat there: it must find the example plugins where the Examples component
# put them and their catalog, relative to its own location. Run with cmake -P and:
#   VEK_BUILD_DIR  the build tree to install
#   VEK_WORK_ROOT  where this run makes its own temporary directory
#   VEK_VERSION    the project version vekmat --version must print
cmake_minimum_required(VERSION 3.21)

include(${CMAKE_CURRENT_LIST_DIR}/VEKScriptTestSupport.cmake)
vek_require(VEK_BUILD_DIR VEK_WORK_ROOT VEK_VERSION)
vek_scratch_directory(work "${VEK_WORK_ROOT}")

execute_process(COMMAND ${CMAKE_COMMAND} --install "${VEK_BUILD_DIR}" --prefix "${work}/prefix"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${output}installing ${VEK_BUILD_DIR} failed (${result})")
endif()
# A default install carries no example.
file(GLOB_RECURSE samples RELATIVE "${work}/prefix" "${work}/prefix/*Sample*")
if(samples)
  message(FATAL_ERROR "a default install holds the examples: ${samples}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --install "${VEK_BUILD_DIR}" --prefix "${work}/prefix"
                        --component Examples
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${output}installing the Examples component failed (${result})")
endif()
file(RENAME "${work}/prefix" "${work}/moved")
set(vekmat "${work}/moved/bin/vekmat")
unset(ENV{VEK_MSGCATALOG_PATH})

execute_process(COMMAND "${vekmat}" --version RESULT_VARIABLE result OUTPUT_VARIABLE output)
if(NOT result EQUAL 0 OR NOT output STREQUAL "vekmat ${VEK_VERSION}\n")
  message(FATAL_ERROR "vekmat --version gave exit status ${result} and '${output}'")
endif()
execute_process(COMMAND "${vekmat}" domains --load sample --json
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE error)
if(NOT result EQUAL 0 OR NOT output MATCHES "\"type\":\"Sample\"" OR NOT output MATCHES "\"nls\":\"Sample\"")
  message(FATAL_ERROR "the installed vekmat does not find the sample plugin and its catalog: "
                      "exit status ${result}, stdout '${output}', stderr:\n${error}")
endif()
# The installed tree's catalogs answer without a problem, and the installed
# example plugins pass the check.
execute_process(COMMAND "${vekmat}" catalogs --json
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE error)
if(NOT result EQUAL 0 OR NOT output MATCHES "\"name\":\"VEKMDI\",\"file\":\"${work}/moved/")
  message(FATAL_ERROR "the installed catalogs: exit status ${result}, stdout '${output}', "
                      "stderr:\n${error}")
endif()
execute_process(COMMAND "${vekmat}" check sample sample-services
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE error)
if(NOT result EQUAL 0 OR NOT output MATCHES "libVEKSampleServices.so: ok, 0 errors, 0 warnings")
  message(FATAL_ERROR "check of the installed examples: exit status ${result}, stdout "
                      "'${output}', stderr:\n${error}")
endif()

file(REMOVE_RECURSE "${work}")
