# The benchmark loads the committed template fixtures.
target_compile_definitions(${KY_BENCH_TARGET} PRIVATE KY_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
