# The engine handler makes a real engine on the EGL test context; the
# canvas and the waveform draw into images on the offscreen platform.
ky_gl_tests(${KY_TEST_TARGET})
