# The background colour is checked in the preview, drawn by the real engine,
# which needs a display.
ky_xvfb_tests(${KY_TEST_TARGET} "-screen 0 1920x1080x24")
