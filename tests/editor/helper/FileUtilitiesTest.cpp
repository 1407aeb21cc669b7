/*
 * Exercises the file, JSON, process and clock helpers against a real Linux file system. Most tests
 * build a small tree in a temporary folder, call a helper and look at the disk again through Qt.
 * Paths under /proc serve as targets that cannot be written or deleted, even by root. One test
 * lowers a limit of the whole process and another replaces the program's clock, and both must put
 * the old state back before they end.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextCodec>

#include "editor/helper/Clock.h"
#include "editor/helper/FileUtilities.h"
#include "editor/helper/JsonFiles.h"
#include "editor/helper/TimeStamps.h"
#include "tests/support/TempDir.h"

using namespace KYZUVideoEngine::Cutbench;

namespace {

QString folderOf(const kytest::TempDir& dir) {
    return QString::fromStdString(dir.path().string());
}

// A failed ASSERT leaves only this helper; the calling test runs on with the failure recorded. The
// file is closed, and so flushed, when the function returns.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// A clock that stands still at the time it was given, so that texts made from the time can be
// compared exactly.
class FixedClock : public Clock {
public:
    explicit FixedClock(QDateTime at) : mAt(std::move(at)) {}
    QDateTime now() const override { return mAt; }

private:
    QDateTime mAt;
};

}  // namespace

// With true as second argument the file is deleted when found. The result says whether it was
// there, not whether the deletion worked.
TEST(FileUtilities, ExistenceTestsTellFilesFromFoldersAndKeepTheirAnswerAfterAFailedDeletion) {
    kytest::TempDir dir;
    const QString file = QString::fromStdString(dir.write("a.txt", "x"));
    EXPECT_TRUE(fileExists(file, false));
    EXPECT_FALSE(fileExists(folderOf(dir), false));
    EXPECT_FALSE(fileExists(QString(), false));
    EXPECT_TRUE(dirExists(folderOf(dir), false));
    EXPECT_FALSE(dirExists(file, false));
    EXPECT_FALSE(dirExists(QString(), false));

    // Comes after the checks above because it deletes the file they need.
    EXPECT_TRUE(fileExists(file, true));
    EXPECT_FALSE(QFileInfo::exists(file));
    // A file that cannot be deleted (even by root) still counts as found.
    EXPECT_TRUE(fileExists(QStringLiteral("/proc/version"), true));
    EXPECT_TRUE(QFileInfo::exists(QStringLiteral("/proc/version")));
}

TEST(FileUtilities, RemovingATreeNeverEntersASymbolicLinkInsideIt) {
    kytest::TempDir outside;
    const QString kept = QString::fromStdString(outside.write("keep.txt", "kept"));
    // One round empties the folder and keeps it, the other removes it as well. Each builds its own
    // tree, while the outside folder is shared by both.
    for (const bool removeSelf : {false, true}) {
        kytest::TempDir dir;
        const QString tree = folderOf(dir) + "/tree";
        ASSERT_TRUE(makePath(tree + "/sub/deeper", false));
        writeBytes(tree + "/a.txt", "a");
        writeBytes(tree + "/sub/.hidden", "h");
        writeBytes(tree + "/sub/deeper/b.txt", "b");
        // The link points to a folder outside the tree. Deleting through it would take keep.txt
        // along; only the link itself may go.
        ASSERT_TRUE(QFile::link(folderOf(outside), tree + "/sub/link"));

        EXPECT_TRUE(removeDirRecursively(tree, removeSelf));
        EXPECT_EQ(QDir(tree).exists(), !removeSelf);
        if (!removeSelf) {
            // Without the Hidden flag a leftover ".hidden" would go unnoticed, and without System
            // so would a broken link.
            EXPECT_TRUE(
                QDir(tree).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
        }
        EXPECT_TRUE(QFileInfo::exists(kept)) << "removeSelf " << removeSelf;
    }
    EXPECT_FALSE(removeDirRecursively(QStringLiteral("/nonexistent/folder"), true));
}

TEST(FileUtilities, MakePathMakesParentsAndLeavesAnExistingFolderAlone) {
    kytest::TempDir dir;
    // Several levels are missing at once, and the first has a space and Chinese characters in its
    // name.
    const QString path = folderOf(dir) + QString::fromUtf8("/导出 视频/a/b");
    EXPECT_TRUE(makePath(path, true));
    EXPECT_TRUE(QDir(path).exists());
    EXPECT_TRUE(makePath(path, true));
    // /proc/version is a file, so no folder can be made below it.
    EXPECT_FALSE(makePath(QStringLiteral("/proc/version/x"), false));
}

TEST(FileUtilities, NamesWithoutSuffixAndFolderListings) {
    struct Case {
        const char* path;
        const char* name;
    };
    // The name is cut at its last dot: "archive.tar.gz" keeps "archive.tar", and ".profile" leaves
    // nothing. The dot in the folder "/a.b" plays no part.
    const Case cases[] = {{"C:/x/archive.tar.gz", "archive.tar"},
                          {"readme", "readme"},
                          {".profile", ""},
                          {"/a.b/clip.mp4", "clip"}};
    for (const Case& c : cases) {
        EXPECT_EQ(fileNameWithoutSuffix(QString::fromUtf8(c.path)), QString::fromUtf8(c.name)) << c.path;
    }

    kytest::TempDir dir;
    dir.write("b.png", "b");
    dir.write("a.png", "a");
    dir.write("c.txt", "c");
    // b.png was written first, so the expected list also checks the order by name.
    EXPECT_EQ(fileNamesInDir(folderOf(dir), {"*.png"}), QStringList({"a.png", "b.png"}));
    EXPECT_EQ(filePathsInDir(folderOf(dir), {"*.txt"}), QStringList({folderOf(dir) + "/c.txt"}));
    EXPECT_TRUE(fileNamesInDir(folderOf(dir) + "/none", {"*"}).isEmpty());
}

TEST(FileUtilities, ChineseFileNamesReachTheSystemAsUtf8UnderTheCLocale) {
    // The test main, like the program, makes UTF-8 the local 8-bit codec.
    ASSERT_EQ(QTextCodec::codecForLocale()->name(), QByteArray("UTF-8"));
    kytest::TempDir dir;
    dir.write("素材 1.mp4", "media");
    dir.write("项目 1.json", R"({"name": "项目"})");
    EXPECT_TRUE(fileExists(folderOf(dir) + QString::fromUtf8("/素材 1.mp4"), false));
    const auto document = readJsonFile(folderOf(dir) + QString::fromUtf8("/项目 1.json"));
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->object().value("name").toString(), QString::fromUtf8("项目"));
}

TEST(FileUtilities, ProcessesAreCountedByTheirName) {
    // The kernel keeps a process name here, cut to 15 characters and ended by a line break, hence
    // trimmed(). Taking the test's own name from it gives a process sure to be running.
    QFile comm(QStringLiteral("/proc/self/comm"));
    ASSERT_TRUE(comm.open(QIODevice::ReadOnly));
    const QString ownName = QString::fromUtf8(comm.readAll().trimmed());
    // At least one, since other processes may carry the same name.
    EXPECT_GE(countProcessesByName(ownName), 1);
    EXPECT_EQ(countProcessesByName(QString::fromUtf8("no-such-process-名")), 0);
}

TEST(JsonFiles, GbkTextReadsAsItsUtf8TwinAndBrokenTextGivesNothing) {
    kytest::TempDir dir;
    const QString text = QString::fromUtf8(R"({"title": "默认内容", "fps": 25})");
    QTextCodec* gbk = QTextCodec::codecForName("GBK");
    ASSERT_NE(gbk, nullptr);
    writeBytes(folderOf(dir) + "/utf8.json", text.toUtf8());
    writeBytes(folderOf(dir) + "/gbk.json", gbk->fromUnicode(text));
    // Makes sure the two files really differ in their bytes; with equal bytes the comparison below
    // would prove nothing.
    ASSERT_NE(gbk->fromUnicode(text), text.toUtf8());
    const auto fromUtf8 = readJsonFile(folderOf(dir) + "/utf8.json");
    const auto fromGbk = readJsonFile(folderOf(dir) + "/gbk.json");
    ASSERT_NE(fromUtf8, nullptr);
    ASSERT_NE(fromGbk, nullptr);
    EXPECT_EQ(*fromGbk, *fromUtf8);
    EXPECT_EQ(fromGbk->object().value("title").toString(), QString::fromUtf8("默认内容"));

    struct Case {
        const char* name;
        QByteArray bytes;
        bool reads;
    };
    // Text after a zero byte is ignored, so "nul.json" still reads. Broken syntax and an empty
    // file give a null pointer.
    const Case cases[] = {{"syntax.json", R"({"a": 1,)", false},
                          {"nul.json", QByteArray(R"({"a": 1})") + '\0' + "garbage", true},
                          {"empty.json", "", false}};
    for (const Case& c : cases) {
        writeBytes(folderOf(dir) + "/" + c.name, c.bytes);
        EXPECT_EQ(readJsonFile(folderOf(dir) + "/" + c.name) != nullptr, c.reads) << c.name;
    }
    EXPECT_EQ(readJsonFile(folderOf(dir) + "/missing.json"), nullptr);
}

TEST(JsonFiles, AWriteReplacesTheFileOnlyWhenItSucceeds) {
    kytest::TempDir dir;
    const QString path = folderOf(dir) + QString::fromUtf8("/设置.json");
    const QJsonObject object{{"name", QString::fromUtf8("素材")}, {"fps", 25}};
    ASSERT_TRUE(writeJsonFile(object, path));
    EXPECT_EQ(readJsonFile(path)->object(), object);

    // A write that runs out of room (here a file size limit, which holds
    // for root too) leaves the old file as it was.
    const QJsonObject large{{"text", QString(256 * 1024, QLatin1Char('x'))}};
    // The limit of 64 KiB lies well below the 256 KiB of text, so the write must break off part
    // way.
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit limited = previous;
    limited.rlim_cur = 64 * 1024;
    // Going over the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets the
    // write fail with an error instead, so this has to come before the limit is lowered.
    const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const bool written = writeJsonFile(large, path);
    // The limit goes back up before the signal handler returns, and both before the checks, which
    // may themselves write output.
    setrlimit(RLIMIT_FSIZE, &previous);
    signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(written);
    EXPECT_EQ(readJsonFile(path)->object(), object);
    // The failed write must not leave a temporary file beside the old one.
    EXPECT_EQ(QDir(folderOf(dir)).entryList(QDir::Files), QStringList({QString::fromUtf8("设置.json")}));

    EXPECT_FALSE(writeJsonFile(object, QStringLiteral("/proc/version/x.json")));
}

TEST(TimeStamps, TheTextOfAFixedClock) {
    const FixedClock clock(QDateTime(QDate(2021, 3, 3), QTime(9, 5, 3)));
    // The installed clock is a local object, so it has to be taken out again before the test ends.
    Clock::install(&clock);
    EXPECT_EQ(currentDateTimeText(), QStringLiteral("2021-03-03-09-05-03"));
    EXPECT_EQ(currentMSecsSinceEpoch(), clock.now().toMSecsSinceEpoch());
    // A null pointer brings the real time back, as the next line shows.
    Clock::install(nullptr);
    EXPECT_NE(currentDateTimeText(), QStringLiteral("2021-03-03-09-05-03"));
}
