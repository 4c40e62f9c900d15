# Benchmarks of the notifications and the bag NLS info.
vek_add_benchmark(VEKAppliedMatNotifBench VEKAppliedMatNotifBench.cpp)
target_link_libraries(VEKAppliedMatNotifBench PRIVATE VEKMatIntfServices)
