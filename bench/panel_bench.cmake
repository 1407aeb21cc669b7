# The setting panels' benchmarks over a real engine: the editor's objects,
# the tests' packages and fixtures.
if(TARGET ky_editor_test_support)
    target_sources(${KY_BENCH_TARGET} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/support/editor/EditorBench.cpp)
    target_link_libraries(${KY_BENCH_TARGET} PRIVATE reelwick_editor ky_editor_test_support ky_test_support)
    target_compile_definitions(${KY_BENCH_TARGET} PRIVATE KY_FIXTURE_DIR="${PROJECT_BINARY_DIR}/fixtures")
    add_dependencies(${KY_BENCH_TARGET} ky_fixtures)
else()
    set_target_properties(${KY_BENCH_TARGET} PROPERTIES EXCLUDE_FROM_ALL ON)
endif()

# The asset library the resource column reads, beside the benchmark: the
# tree laid out for the tests.
if(TARGET ky_edit_asset)
    add_dependencies(${KY_BENCH_TARGET} ky_edit_asset)
    add_custom_command(TARGET ${KY_BENCH_TARGET} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E create_symlink ${PROJECT_BINARY_DIR}/tests/EditAsset
            ${CMAKE_CURRENT_BINARY_DIR}/EditAsset
        VERBATIM)
endif()
