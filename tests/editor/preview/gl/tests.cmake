# The preview is a QOpenGLWidget: GLX on the virtual display, real engine.
ky_xvfb_tests(${KY_TEST_TARGET} "-screen 0 1920x1080x24")
