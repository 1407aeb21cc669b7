// The setting panels' benchmarks: slider drags on the clip pages, the speed
// curve editor's curve walk and segments. The benchmarks themselves live in
// the other files of this folder; they run in the editor benchmarks' own
// offscreen application.
#include "bench/support/editor/EditorBench.h"

KY_EDITOR_BENCHMARK_MAIN();
