/*
 * Exercises the static reads and writes of Settings against the stored configuration. A read with
 * a default stores that default, so a first read changes what later reads return. The last case
 * runs the task registered as settings-read in a second process, which shows that a set value
 * leaves the memory of the first. Two of the cases need their keys to be absent when they start.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "editor/helper/Settings.h"
#include "tests/support/editor/ChildTask.h"

using namespace KYZUVideoEngine::Cutbench;

namespace {

// Prints what a second process reads under the key the parent set.
int readUploadFolder() {
    // The fallback differs from the folder the parent sets, so a child that misses the value fails
    // the comparison.
    std::printf("%s", Settings::string("test/importFolder", QStringLiteral("unset")).toUtf8().constData());
    return 0;
}

const kytest::ChildTaskRegistrar gReader("settings-read", &readUploadFolder);

}  // namespace

TEST(Settings, AFirstReadStoresTheDefaultInTheProgramsFile) {
    const QString file = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                         QStringLiteral("/Reelwick/Reelwick.conf");
    EXPECT_EQ(QFileInfo(Settings::instance().fileName()).absoluteFilePath(),
              QFileInfo(file).absoluteFilePath());
    ASSERT_FALSE(Settings::contains("asset/uploadFile"));

    EXPECT_EQ(Settings::string("asset/uploadFile", QString()), QString());
    EXPECT_TRUE(Settings::contains("asset/uploadFile"));
    QFile stored(file);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    const QByteArray text = stored.readAll();
    EXPECT_TRUE(text.contains("[asset]")) << text.constData();
    EXPECT_TRUE(text.contains("uploadFile=")) << text.constData();
    // An empty value counts as stored, so the new default is ignored.
    EXPECT_EQ(Settings::string("asset/uploadFile", QStringLiteral("other")), QString());
}

TEST(Settings, TypedReadsConvertWhatIsStored) {
    EXPECT_EQ(Settings::intValue("test/count", 7), 7);
    // The first read stored 7, so this default has no effect.
    EXPECT_EQ(Settings::intValue("test/count", 9), 7);
    Settings::setString("test/count", QStringLiteral("many"));
    // Text that is no number converts to 0; the default does not step in for it.
    EXPECT_EQ(Settings::intValue("test/count", 9), 0);
    EXPECT_TRUE(Settings::boolValue("test/flag", true));
    Settings::setBool("test/flag", false);
    EXPECT_FALSE(Settings::boolValue("test/flag", true));
    Settings::setInt("test/number", 42);
    EXPECT_EQ(Settings::string("test/number", QString()), QStringLiteral("42"));
}

TEST(Settings, AValueSetInOneProcessIsReadInTheNext) {
    const QString folder = QString::fromUtf8("D:/media/素材");
    Settings::setString("test/importFolder", folder);
    const kytest::ChildResult child = kytest::runChildTask("settings-read");
    EXPECT_EQ(child.status, 0);
    EXPECT_EQ(child.output, folder);
}
