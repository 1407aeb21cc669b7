// Core values: time arithmetic, matrices, easing curves and asset decryption.
// The benchmarks themselves live in the other files of this folder.
#include "bench/support/RatioReporter.h"

KY_BENCHMARK_MAIN()
