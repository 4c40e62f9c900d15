# Benchmarks of the material service facades.
vek_add_benchmark(VEKMaterialToolsBench VEKMaterialToolsBench.cpp)
target_link_libraries(VEKMaterialToolsBench PRIVATE VEKMatIntfServices)
