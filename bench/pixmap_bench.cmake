# An editor benchmark: the editor's objects and the tests' editor
# helpers, the media fixtures of the tests.
if(TARGET ky_editor_test_support)
    target_sources(${KY_BENCH_TARGET} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/support/editor/EditorBench.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/support/editor/BenchPhotos.cpp)
    target_link_libraries(${KY_BENCH_TARGET} PRIVATE reelwick_editor ky_editor_test_support ky_test_support)
    target_compile_definitions(${KY_BENCH_TARGET} PRIVATE KY_FIXTURE_DIR="${PROJECT_BINARY_DIR}/fixtures")
    add_dependencies(${KY_BENCH_TARGET} ky_fixtures)
else()
    set_target_properties(${KY_BENCH_TARGET} PROPERTIES EXCLUDE_FROM_ALL ON)
endif()
