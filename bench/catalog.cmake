# Benchmarks of the message catalogs.
vek_add_benchmark(VEKMsgCatalogBench VEKMsgCatalogBench.cpp)
target_link_libraries(VEKMsgCatalogBench PRIVATE VEKSystem)
