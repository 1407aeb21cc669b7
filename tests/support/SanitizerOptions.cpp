// Default options of the sanitizers, compiled into every test binary so that
// a test run by hand behaves as under ctest. Unused in a normal build.
extern "C" {

// intercept_tls_get_addr=0: with Mesa's dynamically loaded drivers the
// sanitizer's record of dynamic TLS blocks can hold garbage under this glibc,
// and the leak check's thread walk then crashes at exit; static TLS and the
// threads' stacks are still scanned.
const char* __asan_default_options() {
    return "detect_leaks=1:strict_string_checks=1:intercept_tls_get_addr=0";
}

const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }

// Mesa and LLVM keep some allocations for the life of the process, and so
// does Qt 5 (its platform plugins leave their screens behind). Only outside
// libraries are named here, never the project's own code.
const char* __lsan_default_suppressions() {
    return "leak:libGLX_mesa.so\n"
           "leak:libEGL_mesa.so\n"
           "leak:swrast_dri.so\n"
           "leak:libLLVM\n"
           "leak:libgallium\n"
           "leak:libglapi.so\n"
           "leak:libQt5Core.so\n"
           "leak:libQt5Gui.so\n"
           "leak:libqoffscreen.so\n";
}

const char* __tsan_default_options() { return "halt_on_error=1:second_deadlock_stack=1"; }

// FFmpeg's decoders hand frame buffers between their own threads with
// atomics in code that is not instrumented, so ThreadSanitizer sees the
// allocation on one thread and the free on another without the hand-over.
// Qt is not built for the sanitizer: its mutexes are futexes it cannot see,
// so what Qt's own code allocates, frees and signals for the events it hands
// between threads (and its X11 plugin's event queue, its accessibility
// bus) is left aside; every access of the project's own code stays checked.
// The X11 plugin wakes its event queue thread through a QWaitCondition that
// the main thread destroys when the application object goes.
// Mesa's software rasteriser keeps locks of its own between its rasteriser
// threads and the thread that draws: a mutex in a block that the driver
// allocates inside one of the engine's GL calls and destroys inside a later
// one, locked by the driver's own threads (a fence of its rendering). A
// destroy of one that a driver thread still holds is the driver's report;
// no frame of the engine's holds or owns such a lock, and every mutex of
// the engine's stays checked.
const char* __tsan_default_suppressions() {
    return "called_from_lib:libQt5Core.so\n"
           "called_from_lib:libQt5Gui.so\n"
           "called_from_lib:libQt5Widgets.so\n"
           "called_from_lib:libQt5XcbQpa.so\n"
           "called_from_lib:libQt5DBus.so\n"
           "race:QWaitCondition::~QWaitCondition\n"
           "race:libgallium\n"
           "race:swrast_dri.so\n"
           "mutex:swrast_dri.so\n"
           "race:libavcodec.so\n"
           "race:libavutil.so\n";
}
}
