# What the curve editor shows on a real display.
ky_xvfb_tests(${KY_TEST_TARGET} "-screen 0 1280x800x24")
