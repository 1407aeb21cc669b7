# The edit benchmark probes a 1080p media fixture of the tests.
target_compile_definitions(${KY_BENCH_TARGET} PRIVATE KY_FIXTURE_DIR="${PROJECT_BINARY_DIR}/fixtures")
if(TARGET ky_fixtures)
    add_dependencies(${KY_BENCH_TARGET} ky_fixtures)
endif()
# The engine's log lines are collected out of the table's way.
target_sources(${KY_BENCH_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/LogCapture.cpp)
