# Benchmarks of this area are listed here.
