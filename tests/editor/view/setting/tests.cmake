# The setting pages edit clips of a real engine, on the EGL test context.
ky_gl_tests(${KY_TEST_TARGET})
