# The text page's colour swatch painted on a real display.
ky_xvfb_tests(${KY_TEST_TARGET} "-screen 0 1280x1024x24")
