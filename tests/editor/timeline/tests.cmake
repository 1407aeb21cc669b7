# The timeline's clips run their models on the real engine of the project
# model's preview player, which needs a display.
ky_xvfb_tests(${KY_TEST_TARGET} "-screen 0 1920x1080x24")
