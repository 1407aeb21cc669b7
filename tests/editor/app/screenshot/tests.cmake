# The main window as the program starts it, on a virtual display: the
# screenshots come from the X server. The test makes the application object
# itself, as the program's start-up does.
ky_xvfb_tests(${KY_TEST_TARGET} "-screen 0 1920x1080x24")
list(APPEND KY_TEST_ENVIRONMENT_MODIFICATION "KY_QPA_PLATFORM=set:xcb")
ky_own_application_tests(${KY_TEST_TARGET})
