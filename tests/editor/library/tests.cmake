# Run without a display: the background tests hold a preview player that is
# never shown, and the panels and lists draw into images on the offscreen
# platform.
ky_gl_tests(${KY_TEST_TARGET})
# The asset library tests also read the tree laid beside the program.
target_compile_definitions(${KY_TEST_TARGET} PRIVATE KY_PROGRAM_DIR="${PROJECT_BINARY_DIR}/editor")
add_dependencies(${KY_TEST_TARGET} reelwick_edit_asset)
