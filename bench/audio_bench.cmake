# The audio benchmark reads the audio fixtures of the tests.
target_compile_definitions(${KY_BENCH_TARGET} PRIVATE KY_FIXTURE_DIR="${PROJECT_BINARY_DIR}/fixtures")
if(TARGET ky_fixtures)
    add_dependencies(${KY_BENCH_TARGET} ky_fixtures)
endif()
