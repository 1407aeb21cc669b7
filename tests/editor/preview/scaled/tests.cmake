# The preview on a screen whose pixel ratio is no whole number: Qt scales
# every window by 1.5.
ky_xvfb_tests(${KY_TEST_TARGET} "-screen 0 1920x1080x24")
list(APPEND KY_TEST_ENVIRONMENT_MODIFICATION "QT_SCALE_FACTOR=set:1.5")
