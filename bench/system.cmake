# Benchmarks of the object model: objects, components, queries, late types.
vek_add_benchmark(VEKSystemBench VEKSystemBench.cpp)
target_link_libraries(VEKSystemBench PRIVATE VEKSystem)

# The same registered code in the program, in a library loaded before main,
# in a plugin opened with dlopen and in one loaded with VEKLoadPlugin.
function(vek_bench_code target kind copy)
  add_library(${target} ${kind} plugin/VEKBenchPluginCode.cpp ${ARGN})
  target_link_libraries(${target} PRIVATE VEKSystem vek_compile_options)
  target_compile_definitions(${target} PRIVATE VEK_BENCH_CODE_PREFIX="VEKBench${copy}"
                             VEK_BENCH_CODE_CLASS=VEKBench${copy})
endfunction()
vek_bench_code(vek_bench_code_main OBJECT Main)
vek_bench_code(VEKBenchNeeded SHARED Needed plugin/VEKBenchNeededAnchor.cpp)
vek_bench_code(VEKBenchRawPlugin MODULE Raw)
vek_bench_code(VEKBenchLoadedPlugin MODULE Loaded)
vek_add_benchmark(VEKPluginCodeBench VEKPluginCodeBench.cpp support/VEKInterleavedRows.cpp)
target_link_libraries(VEKPluginCodeBench PRIVATE VEKSystem vek_bench_code_main VEKBenchNeeded
                      ${CMAKE_DL_LIBS})
target_compile_definitions(VEKPluginCodeBench PRIVATE
  VEK_BENCH_RAW_PLUGIN_PATH="$<TARGET_FILE:VEKBenchRawPlugin>"
  VEK_BENCH_LOADED_PLUGIN_PATH="$<TARGET_FILE:VEKBenchLoadedPlugin>")
add_dependencies(VEKPluginCodeBench VEKBenchRawPlugin VEKBenchLoadedPlugin)
