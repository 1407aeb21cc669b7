// The program end to end: its start to the first frame it shows, the
// preview's frame rate on a 1080p clip, each beside the engine alone, paced
// playback of a layered 1080p project while the machine is busy, and the
// same project played in time with its sound, idle and busy.
//
//   xvfb-run -a -s '-screen 0 1920x1080x24' build/bench/editor_bench
#include <cstdio>
#include <cstring>

#include <QByteArray>
#include <QLoggingCategory>
#include <QtGlobal>

#include "bench/editor_bench/EditorBenchRows.h"
#include "bench/support/editor/EditorBench.h"

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], kybench::kEngineFirstFrameFlag) == 0) {
        return kybench::engineFirstFrame();
    }
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr,
                     "editor_bench starts the program and draws through GLX, and needs a display: "
                     "xvfb-run -a -s '-screen 0 1920x1080x24' build/bench/editor_bench\n");
        return 1;
    }
    // The start rows run before this process makes any GL context.
    kybench::registerStartBenchmarks(argv[0]);
    kybench::registerFrameRateBenchmarks();
    kybench::registerLoadedPlayBenchmarks();
    kybench::registerInTimePlayBenchmarks();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb");
    // The preview's own start line is for the program's log, not this table.
    QLoggingCategory::setFilterRules(QStringLiteral("default.info=false"));
    return kybench::runEditorBenchmarks(argc, argv);
}
