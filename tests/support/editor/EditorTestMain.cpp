// The main of the editor's test binaries: one offscreen QApplication for
// every test, local 8-bit text in UTF-8 as the program has it, and the
// program's names over a configuration folder of the run's own, so that no
// test reads or writes the user's settings. Started with --ky-child=<name>
// it runs that child task instead of the tests.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>
#include <string>

#include <QApplication>

#include "editor/app/EditorStartup.h"
#include "tests/support/TempDir.h"
#include "tests/support/editor/ChildTask.h"

namespace {

// A child shares its parent's configuration folder.
std::unique_ptr<kytest::TempDir> ownConfigurationFolder() {
    if (kytest::isChildProcess()) return nullptr;
    auto folder = std::make_unique<kytest::TempDir>();
    const std::string path = folder->path().string();
    ::chmod(path.c_str(), 0700);
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(path + "/config"));
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(path));
    return folder;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::unique_ptr<kytest::TempDir> configuration = ownConfigurationFolder();
    KYZUVideoEngine::Cutbench::applyApplicationNames();
    ::testing::InitGoogleTest(&argc, argv);
    int result = 0;
    {
        QApplication application(argc, argv);
        KYZUVideoEngine::Cutbench::useUtf8ForLocalText();
        if (kytest::ChildTaskFunction task = kytest::childTaskOf(argc, argv)) {
            result = task();
        } else {
            result = RUN_ALL_TESTS();
        }
    }
    return result;
}
