# Benchmarks of the material domain registry.
vek_add_benchmark(VEKMDIBench VEKMDIBench.cpp)
target_link_libraries(VEKMDIBench PRIVATE VEKMatIntfServices)
