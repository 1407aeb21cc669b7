ky_gl_tests(${KY_TEST_TARGET})
