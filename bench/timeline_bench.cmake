# The timeline's benchmark: the editor's objects and the tests' editor
# helpers (the player harness: the real preview player on a display), and
# the media fixtures of the tests.
ky_editor_bench(${KY_BENCH_TARGET})
