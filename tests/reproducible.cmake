# Two builds of the same sources in trees at paths of different lengths
# install identical files. The test builds the sources twice, so it runs
# where the wrapper script's test, which builds a copy too, runs (dev).
option(VEK_TEST_REPRODUCIBLE_INSTALL
       "Run the test that builds the sources twice and compares the installed files"
       ${VEK_TEST_WRAPPER_SCRIPT})
if(VEK_TEST_REPRODUCIBLE_INSTALL AND VEK_INSTALL)
  add_test(NAME VEKReproducibleInstallTest
    COMMAND ${CMAKE_COMMAND}
      -DVEK_SOURCE_DIR=${PROJECT_SOURCE_DIR}
      -DVEK_WORK_ROOT=${CMAKE_CURRENT_BINARY_DIR}/VEKReproducibleInstallTest
      -DVEK_CXX_COMPILER=${CMAKE_CXX_COMPILER}
      -DVEK_C_COMPILER=${CMAKE_C_COMPILER}
      -DVEK_GENERATOR=${CMAKE_GENERATOR}
      -P ${CMAKE_CURRENT_SOURCE_DIR}/VEKReproducibleInstallTest.cmake)
  set_tests_properties(VEKReproducibleInstallTest PROPERTIES TIMEOUT 900)
endif()
