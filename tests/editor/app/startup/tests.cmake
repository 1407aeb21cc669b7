# The program's start-up on a display of 120 dots per inch (at 144 Qt would
# round its scale of 1.5 to 2 and report 72). The test makes the
# application object itself.
ky_xvfb_tests(${KY_TEST_TARGET} "-screen 0 1920x1080x24 -dpi 120")
ky_own_application_tests(${KY_TEST_TARGET})
