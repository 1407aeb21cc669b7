# The setting panels' benchmarks over a real engine: the editor's objects,
# the tests' packages and fixtures.
ky_editor_bench(${KY_BENCH_TARGET})

# The asset library the resource column reads, beside the benchmark: the
# tree laid out for the tests.
if(TARGET ky_edit_asset)
    add_dependencies(${KY_BENCH_TARGET} ky_edit_asset)
    add_custom_command(TARGET ${KY_BENCH_TARGET} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E create_symlink ${PROJECT_BINARY_DIR}/tests/EditAsset
            ${CMAKE_CURRENT_BINARY_DIR}/EditAsset
        VERBATIM)
endif()
