# Counts the GL objects made per frame with the tests' counter.
target_sources(${KY_BENCH_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/GLCallCounter.cpp)
