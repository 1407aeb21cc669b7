# An editor benchmark: the editor's objects and the tests' editor
# helpers, the media fixtures of the tests.
ky_editor_bench(${KY_BENCH_TARGET})
