// Tracks of the edit interface: drawing them, and the keyframes of their
// transforms. The benchmarks themselves live in the other files of this folder.
#include "bench/support/RatioReporter.h"

KY_BENCHMARK_MAIN()
