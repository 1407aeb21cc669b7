# The setting panels' benchmarks: the editor's objects and the test
# stand-ins of its classes still to come.
if(TARGET ky_editor_test_support)
    target_link_libraries(${KY_BENCH_TARGET} PRIVATE reelwick_editor ky_editor_test_support ky_test_support)
else()
    set_target_properties(${KY_BENCH_TARGET} PROPERTIES EXCLUDE_FROM_ALL ON)
endif()
