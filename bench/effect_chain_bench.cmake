# The chain benchmarks count GL textures through the tests' counter and keep
# the engine's log lines out of the table.
target_sources(${KY_BENCH_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/GLCallCounter.cpp
                                          ${PROJECT_SOURCE_DIR}/tests/support/LogCapture.cpp)
# The filter and bubble figures' packages come from the tests' package writers.
target_sources(${KY_BENCH_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/EffectPackages.cpp
                                          ${PROJECT_SOURCE_DIR}/tests/support/BubblePackages.cpp
                                          ${PROJECT_SOURCE_DIR}/tests/support/TempDir.cpp)
