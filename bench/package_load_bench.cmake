# The packages are written at run time by the tests' package generator; the
# engine's log lines are collected out of the table's way.
target_sources(${KY_BENCH_TARGET} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/EffectPackages.cpp
                                          ${PROJECT_SOURCE_DIR}/tests/support/LogCapture.cpp
                                          ${PROJECT_SOURCE_DIR}/tests/support/TempDir.cpp)
