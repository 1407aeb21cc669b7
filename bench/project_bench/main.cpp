// A project's stored and derived forms: each figure beside its peer in the
// same run, with their ratio. The figures live in the other files of this
// folder, one file per subject.
#include "bench/support/RatioReporter.h"

KY_BENCHMARK_MAIN()
