// Big years: the cost of the everyday steps grows linearly with the entries.
#include <benchmark/benchmark.h>
BENCHMARK_MAIN();
