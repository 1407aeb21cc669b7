# The program's start-up on a display of 120 dots per inch (at 144 Qt would
# round its scale of 1.5 to 2 and report 72). The test makes the
# application object itself.
ky_xvfb_tests(${KY_TEST_TARGET} "-screen 0 1920x1080x24 -dpi 120")
# The screen's DPI comes from Qt's X11 platform.
list(APPEND KY_TEST_ENVIRONMENT_MODIFICATION "KY_QPA_PLATFORM=set:xcb")
ky_own_application_tests(${KY_TEST_TARGET})
# The start-up draws nothing through GL (no shader is compiled, where the
# slow unwinder would deadlock): with whole allocation stacks the leak check
# names the GLX driver's own allocation, which the fast stacks lose.
if(KY_SANITIZE STREQUAL "address")
    list(APPEND KY_TEST_ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=set:strict_string_checks=0:fast_unwind_on_malloc=0")
endif()
