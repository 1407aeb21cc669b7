# The benchmark loads the committed template fixtures.
target_compile_definitions(${KY_BENCH_TARGET} PRIVATE KY_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
# The dynamic example shows a still photo of the tests' media fixtures.
target_compile_definitions(${KY_BENCH_TARGET} PRIVATE KY_FIXTURE_DIR="${PROJECT_BINARY_DIR}/fixtures")
if(TARGET ky_fixtures)
    add_dependencies(${KY_BENCH_TARGET} ky_fixtures)
endif()
