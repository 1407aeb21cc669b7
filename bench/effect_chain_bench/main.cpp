// Effect chains of a 1920x1080 track drawn through the edit manager, each
// figure beside its peer in the same run. The benchmarks live in the other
// files of this folder, over the project of ChainBenchProject.h.
#include "bench/support/RatioReporter.h"

KY_BENCHMARK_MAIN()
