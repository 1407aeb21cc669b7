# The thumbnail figures read ten minutes of stereo AAC that the tests'
# fixtures make; the peers write into temporary folders.
target_compile_definitions(${KY_BENCH_TARGET} PRIVATE KY_FIXTURE_DIR="${PROJECT_BINARY_DIR}/fixtures")
if(TARGET ky_fixtures)
    add_dependencies(${KY_BENCH_TARGET} ky_fixtures)
endif()
target_sources(${KY_BENCH_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/TempDir.cpp)
target_sources(${KY_BENCH_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/LogCapture.cpp)
