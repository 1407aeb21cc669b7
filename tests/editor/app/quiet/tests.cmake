# The program's start, as the program runs it, on a virtual display, with
# Qt's messages collected: the test makes the application object itself.
ky_xvfb_tests(${KY_TEST_TARGET} "-screen 0 1920x1080x24")
list(APPEND KY_TEST_ENVIRONMENT_MODIFICATION "KY_QPA_PLATFORM=set:xcb")
ky_own_application_tests(${KY_TEST_TARGET})
