# Benchmarks of the object model: objects, components, queries, late types.
vek_add_benchmark(VEKSystemBench VEKSystemBench.cpp)
target_link_libraries(VEKSystemBench PRIVATE VEKSystem)
