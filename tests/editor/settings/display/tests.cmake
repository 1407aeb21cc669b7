# The text page's colour swatch painted on a real display. The test makes
# its application object itself: the X connection then opens when the test
# runs, under the test's sanitizer options, not when ctest lists the tests.
ky_xvfb_tests(${KY_TEST_TARGET} "-screen 0 1280x1024x24")
ky_own_application_tests(${KY_TEST_TARGET})
