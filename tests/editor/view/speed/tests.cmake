# The speed page writes through clip models over a real engine, on the EGL
# test context.
ky_gl_tests(${KY_TEST_TARGET})
