# The speed pages edit clips of a real engine, drawn by the project model's
# preview player, which needs a display.
ky_xvfb_tests(${KY_TEST_TARGET} "-screen 0 1920x1080x24")
