# The engine handler makes a real engine on the EGL test context.
ky_gl_tests(${KY_TEST_TARGET})
