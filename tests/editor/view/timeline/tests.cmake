# The timeline's clips run their models on a real engine (the project
# model's player, on the EGL test context).
ky_gl_tests(${KY_TEST_TARGET})
