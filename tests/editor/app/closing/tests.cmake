# The program's window asked to close as its title bar's close button asks
# it (the X server's delete-window message), while the real engine exports.
# The test makes the application object itself, as the program's start-up
# does.
ky_xvfb_tests(${KY_TEST_TARGET} "-screen 0 1920x1080x24")
list(APPEND KY_TEST_ENVIRONMENT_MODIFICATION "KY_QPA_PLATFORM=set:xcb")
ky_own_application_tests(${KY_TEST_TARGET})
