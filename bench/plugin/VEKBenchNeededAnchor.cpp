// Gives the benchmark a symbol to use, so that the linker keeps the library
// as a dependency of the program (DT_NEEDED) even with --as-needed.
extern "C" __attribute__((visibility("default"))) int VEKBenchNeededAnchor() { return 0; }
