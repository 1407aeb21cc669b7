// The setting panels: the speed curve editor's curve walk and segments.
// The benchmarks themselves live in the other files of this folder; they
// run in an offscreen QApplication.
#include <QApplication>

#include "bench/support/RatioReporter.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    return kybench::runBenchmarks(argc, argv);
}
