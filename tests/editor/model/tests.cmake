# The project model drives the real preview player, which needs a display.
ky_xvfb_tests(${KY_TEST_TARGET} "-screen 0 1920x1080x24")
