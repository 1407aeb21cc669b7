# What the curve editor shows on a real display.
ky_xvfb_tests(${KY_TEST_TARGET} "-screen 0 1280x800x24")
# The screen grab comes from Qt's X11 platform.
list(APPEND KY_TEST_ENVIRONMENT_MODIFICATION "KY_QPA_PLATFORM=set:xcb")
