/*
 * Runs real downloads against a local HTTP server and checks the signals sent, the requests the
 * server saw and the files left on disk. A test serves a resource, builds a Download on its URL
 * and passes it to run(), which starts it, waits for the end and counts signals. The fixture then
 * answers from two sides: ranges() reads the server's request log, while saved() and partFiles()
 * read the target and part folders. The download folder setting and the part folder are shared
 * state outside the Download object. Plans, size texts and file names are also checked without a
 * server.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QStandardPaths>

#include "editor/helper/Download.h"
#include "editor/helper/DownloadPlan.h"
#include "editor/helper/Settings.h"
#include "tests/support/TempDir.h"
#include "tests/support/editor/LocalHttpServer.h"
#include "tests/support/editor/SignalWait.h"

using namespace KYZUVideoEngine::Cutbench;
using kytest::LocalHttpServer;

namespace {

// A download against the test's own server, saving into a folder of the
// test's own.
class DownloadTest : public ::testing::Test {
protected:
    // Runs before the test body, so the folder is already set when a Download is constructed or
    // started.
    void SetUp() override {
        Settings::setString("download/folder", QString::fromStdString(mFolder.file("saved")));
    }

    // Signal counts of one run. run() fills it by position, so the order of the fields matters.
    struct Outcome {
        int headers = 0;
        int finishes = 0;
        int errors = 0;
    };

    // The spies are connected before start(), so a signal sent from inside start() is counted too.
    // They live only as long as this call, which keeps the counts of two runs apart. The wait uses
    // EXPECT because an ASSERT cannot be used in a function that returns a value; after a timeout
    // the counts so far are still returned.
    Outcome run(Download& download) {
        QSignalSpy headers(&download, &Download::headerReceived);
        QSignalSpy finishes(&download, &Download::finishReceived);
        QSignalSpy errors(&download, &Download::sinnals_errorReceived);
        download.start();
        EXPECT_TRUE(kytest::waitUntil([&] { return !download.isRunning(); }));
        // Anything a run would still send comes now.
        QCoreApplication::processEvents();
        return {int(headers.size()), int(finishes.size()), int(errors.size())};
    }

    // A file that is missing or cannot be opened gives an empty array, the same as an empty file,
    // so compare the result with a body that is not empty.
    QByteArray saved(const QString& name) const {
        QFile file(QString::fromStdString(mFolder.file("saved/")) + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The path is worked out on each call and so follows XDG_CONFIG_HOME. A folder that does not
    // exist lists as empty, and subfolders are not counted.
    static QStringList partFiles() {
        const QString temporary = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
                                  QStringLiteral("/temporary");
        return QDir(temporary).entryList(QDir::Files);
    }

    // Range headers of the GET requests, ordered by first byte. The HEAD request is left out, and
    // a GET without a range adds an empty string. Sorting is needed because requests sent in
    // parallel can arrive in any order.
    QStringList ranges() const {
        QStringList asked;
        for (const LocalHttpServer::Request& request : mServer.requests()) {
            if (request.method == "GET") asked << QString::fromLatin1(request.headers.value("range"));
        }
        // mid(6) drops "bytes=" and section() keeps what stands before the dash, so
        // "bytes=101-200" compares as 101. The comparison is by number because as text 1001 would
        // sort before 101.
        std::sort(asked.begin(), asked.end(), [](const QString& a, const QString& b) {
            return a.mid(6).section('-', 0, 0).toLongLong() < b.mid(6).section('-', 0, 0).toLongLong();
        });
        return asked;
    }

    kytest::TempDir mFolder;
    LocalHttpServer mServer;
};

}  // namespace

// A length of 1600 gives a step of 1600 / 16 = 100 bytes. The query in the URL must not reach the
// name of the saved file.
TEST_F(DownloadTest, SixteenRangesAreJoinedIntoTheTarget) {
    LocalHttpServer::Resource resource;
    resource.body = LocalHttpServer::generatedBytes(0, 1600);
    mServer.serve("/media/clip.bin", resource);
    Download download(mServer.url("/media/clip.bin?version=2"), nullptr);

    const Outcome outcome = run(download);
    // One header signal for each range; the HEAD request that goes first adds none.
    EXPECT_EQ(outcome.headers, 16);
    EXPECT_EQ(outcome.finishes, 1);
    EXPECT_EQ(outcome.errors, 0);
    EXPECT_EQ(mServer.requests().value(0).method, "HEAD");
    // The first part starts at 0 and ends at 100, so it holds 101 bytes. The fourteen in the
    // middle hold 100 each, from 101-200 to 1401-1500, and the last stops at 1599 with 99: 101 +
    // 1400 + 99 = 1600.
    QStringList expected{"bytes=0-100"};
    for (int i = 1; i < 15; ++i)
        expected << QStringLiteral("bytes=%1-%2").arg(i * 100 + 1).arg(i * 100 + 100);
    expected << "bytes=1501-1599";
    EXPECT_EQ(ranges(), expected);
    EXPECT_EQ(download.fileName(), "clip.bin");
    EXPECT_EQ(download.targetPath(), QString::fromStdString(mFolder.file("saved/clip.bin")));
    EXPECT_EQ(saved("clip.bin"), resource.body);
    EXPECT_EQ(download.total(), 1600u);
    EXPECT_TRUE(partFiles().isEmpty()) << partFiles().join(' ').toStdString();

    // A second start while a run is under way drops the first run's
    // replies: only the second one's count and join.
    mServer.clearRequests();
    download.start();
    // run() calls start() again before the event loop has turned, so the first run's replies are
    // still open at that moment.
    const Outcome again = run(download);
    EXPECT_EQ(again.finishes, 1);
    EXPECT_EQ(again.errors, 0);
    EXPECT_EQ(saved("clip.bin"), resource.body);
    EXPECT_TRUE(partFiles().isEmpty());
}

// Ranges need a server that accepts them, a known length and at least 17 bytes. With 16 bytes the
// step is 1 and the first part already takes bytes 0 and 1, so the sixteenth would have to start
// at byte 16, past the last byte, 15.
TEST_F(DownloadTest, ASmallOrUnrangedResourceComesInOnePlainRequest) {
    struct Case {
        const char* path;
        int length;
        bool acceptRanges;
        bool sendLength;
        // Expected name of the saved file. A URL path that ends in a slash has no last segment and
        // falls back to "download".
        const char* name;
    };
    const Case cases[] = {
        {"/plain/no-ranges.bin", 4000, false, true, "no-ranges.bin"},
        {"/plain/no-length.bin", 4000, true, false, "no-length.bin"},
        {"/plain/fifteen.bin", 15, true, true, "fifteen.bin"},
        {"/plain/sixteen.bin", 16, true, true, "sixteen.bin"},
        {"/plain/folder/", 300, false, true, "download"},
    };
    for (const Case& c : cases) {
        LocalHttpServer::Resource resource;
        resource.body = LocalHttpServer::generatedBytes(7, c.length);
        resource.acceptRanges = c.acceptRanges;
        resource.sendLength = c.sendLength;
        mServer.serve(c.path, resource);
        // Drops the requests of the case before, so ranges() sees this case's alone.
        mServer.clearRequests();
        Download download(mServer.url(c.path), nullptr);
        const Outcome outcome = run(download);
        EXPECT_EQ(outcome.headers, 1) << c.path;
        EXPECT_EQ(outcome.finishes, 1) << c.path;
        EXPECT_EQ(outcome.errors, 0) << c.path;
        // One request without a range (Qt's network access may send it again
        // on a fresh connection when the server closes one it reused).
        const QStringList asked = ranges();
        // Without this check an empty log would pass, since the loop below would have nothing to
        // test.
        ASSERT_FALSE(asked.isEmpty()) << c.path;
        for (const QString& range : asked) EXPECT_TRUE(range.isEmpty()) << c.path;
        EXPECT_EQ(saved(c.name), resource.body) << c.path;
        EXPECT_TRUE(partFiles().isEmpty()) << c.path;
    }
}

// Three ways to fail: one part answers with an error, the replies do not match their ranges, and
// the resource does not exist. In the first two neither a target nor a part file may stay behind.
TEST_F(DownloadTest, AFailedPartLeavesNoTargetAndSignalsTheError) {
    LocalHttpServer::Resource resource;
    resource.body = LocalHttpServer::generatedBytes(0, 1600);
    // 701 is the first byte of the eighth part, 7 * 100 + 1, so the failure hits a part in the
    // middle while the others can be served.
    resource.failRangeStarts = {701};
    mServer.serve("/broken.bin", resource);
    Download download(mServer.url("/broken.bin"), nullptr);
    const Outcome outcome = run(download);
    EXPECT_EQ(outcome.finishes, 0);
    EXPECT_GE(outcome.errors, 1);
    EXPECT_EQ(download.errorCode(), QNetworkReply::InternalServerError);
    EXPECT_FALSE(QFile::exists(download.targetPath()));
    EXPECT_TRUE(partFiles().isEmpty());

    // A server that sends the whole file for every range.
    LocalHttpServer::Resource whole;
    whole.body = LocalHttpServer::generatedBytes(0, 1600);
    // Each part asks for about 100 bytes and is sent 1600. Joined as they come, sixteen such
    // replies would make a file of 25600 bytes, so the run has to end in an error.
    whole.honourRanges = false;
    mServer.serve("/whole.bin", whole);
    Download ignored(mServer.url("/whole.bin"), nullptr);
    const Outcome overrun = run(ignored);
    EXPECT_EQ(overrun.finishes, 0);
    EXPECT_GE(overrun.errors, 1);
    EXPECT_FALSE(QFile::exists(ignored.targetPath()));
    EXPECT_TRUE(partFiles().isEmpty());

    // A missing resource fails at its header.
    Download missing(mServer.url("/nothing-here.bin"), nullptr);
    const Outcome none = run(missing);
    // A failed reply sends no header signal, only the error.
    EXPECT_EQ(none.headers, 0);
    EXPECT_EQ(none.finishes, 0);
    EXPECT_EQ(none.errors, 1);
}

// Puts a plain file where the part folder belongs, so that neither the folder nor a part file in
// it can be made.
TEST_F(DownloadTest, APartFileThatCannotBeMadeEndsTheRun) {
    LocalHttpServer::Resource resource;
    resource.body = LocalHttpServer::generatedBytes(0, 1600);
    mServer.serve("/parts.bin", resource);
    const QString temporary =
        QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/temporary");
    // A folder left by an earlier run would keep the blocking file from being opened for writing.
    QDir(temporary).removeRecursively();
    // Opening a file for writing does not make its parent folders, so they must exist first.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(temporary).path()));
    {
        // The inner scope closes the blocking file before the download starts.
        QFile blocker(temporary);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    Download download(mServer.url("/parts.bin"), nullptr);
    const Outcome outcome = run(download);
    // The path lies outside the test's own folder, so it is freed at once for later downloads that
    // need to make the folder.
    QFile::remove(temporary);
    EXPECT_EQ(outcome.finishes, 0);
    EXPECT_EQ(outcome.errors, 1);
    // The failure is on the local disk, so the code is the class's own and not one from the
    // network reply.
    EXPECT_EQ(download.errorCode(), Download::kLocalError);
    EXPECT_FALSE(QFile::exists(download.targetPath()));
}

TEST_F(DownloadTest, ThePartFolderIsMadeWithItsParentsOnAFirstRun) {
    LocalHttpServer::Resource resource;
    resource.body = LocalHttpServer::generatedBytes(3, 900);
    mServer.serve("/first.bin", resource);
    // If the variable was not set, it is put back as an empty one, which QStandardPaths treats in
    // the same way.
    const QByteArray configuration = qgetenv("XDG_CONFIG_HOME");
    // QStandardPaths reads the variable whenever it is asked, so the change works within the
    // running process. Nothing under "fresh" exists yet, so several levels have to be made.
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(mFolder.file("fresh/config")));
    Download download(mServer.url("/first.bin"), nullptr);
    const Outcome outcome = run(download);
    qputenv("XDG_CONFIG_HOME", configuration);
    EXPECT_EQ(outcome.finishes, 1);
    EXPECT_EQ(saved("first.bin"), resource.body);
    EXPECT_TRUE(
        QDir(QString::fromStdString(mFolder.file("fresh/config/Reelwick/Reelwick/temporary"))).exists());
}

// 5 GiB is 5368709120 bytes, more than 32 bits can hold, so an offset kept in a 32-bit integer
// would show up as a wrong range.
TEST_F(DownloadTest, RangesOfAHugeResourceDoNotWrap) {
    const qint64 length = 5LL * 1024 * 1024 * 1024;
    LocalHttpServer::Resource resource;
    resource.generatedLength = length;
    const DownloadPlan plan = planDownload(QByteArray::number(length), "bytes");
    // Every planned part is made to fail by its start, which lets the test see the sixteen
    // requests without moving 5 GiB.
    for (const DownloadPart& part : plan.parts) resource.failRangeStarts.insert(part.first);
    mServer.serve("/huge.bin", resource);
    Download download(mServer.url("/huge.bin"), nullptr);
    const Outcome outcome = run(download);
    EXPECT_EQ(outcome.finishes, 0);
    const QStringList asked = ranges();
    // Stops here on a wrong count, because the lines below index into the list.
    ASSERT_EQ(asked.size(), 16);
    EXPECT_EQ(asked.first(), "bytes=0-335544320");
    EXPECT_EQ(asked[1], "bytes=335544321-671088640");
    // The step is 5368709120 / 16 = 335544320. The last part starts at 15 * 335544320 + 1 =
    // 5033164801 and ends at the length minus 1.
    EXPECT_EQ(asked.last(), "bytes=5033164801-5368709119");
    EXPECT_FALSE(QFile::exists(download.targetPath()));
}

// The spies are set up by hand because run() returns only after the end, and this test has to act
// in the middle. The 256 MiB body keeps the download busy until stop() is called.
TEST_F(DownloadTest, StoppingEndsTheRunWithoutATarget) {
    LocalHttpServer::Resource resource;
    resource.generatedLength = 256LL * 1024 * 1024;
    mServer.serve("/long.bin", resource);
    Download download(mServer.url("/long.bin"), nullptr);
    QSignalSpy finishes(&download, &Download::finishReceived);
    QSignalSpy errors(&download, &Download::sinnals_errorReceived);
    download.start();
    ASSERT_TRUE(
        kytest::waitForEither(&download, &Download::updateReceived, &Download::sinnals_errorReceived));
    download.stop();
    EXPECT_TRUE(kytest::waitUntil([&] { return !download.isRunning(); }));
    // Stopping is reported through the error signal, never as a finish.
    EXPECT_GE(errors.size(), 1);
    EXPECT_EQ(finishes.size(), 0);
    EXPECT_FALSE(QFile::exists(download.targetPath()));
    EXPECT_TRUE(partFiles().isEmpty());
}

TEST(DownloadText, SizesAndNames) {
    struct Size {
        quint64 bytes;
        const char* text;
    };
    // A unit is left only when its limit is passed: 1024 is still "1024b" and 1073741824 still
    // "1024.00Mb", while one byte more gives "1.00Gb". 1536 / 1024 gives "1.50Kb".
    for (const Size& c :
         {Size{0, "0b"}, Size{1024, "1024b"}, Size{1536, "1.50Kb"}, Size{1048576, "1024.00Kb"},
          Size{1572864, "1.50Mb"}, Size{1073741824, "1024.00Mb"}, Size{1073741825, "1.00Gb"}}) {
        EXPECT_EQ(Download::sizeText(c.bytes), c.text) << c.bytes;
    }
    struct Name {
        const char* url;
        const char* name;
    };
    // The name is the last path segment after percent-decoding, without the query. "." and "..",
    // also when written as %2E%2E, name folders and so fall back to "download".
    for (const Name& c :
         {Name{"http://host/a/clip.mp4?token=1", "clip.mp4"}, Name{"http://host/a/", "download"},
          Name{"http://host", "download"}, Name{"http://host/a/..", "download"},
          Name{"http://host/a/%2E%2E", "download"}, Name{"http://host/a/.", "download"},
          Name{"http://host/%E7%B4%A0%E6%9D%90.zip", "素材.zip"}}) {
        EXPECT_EQ(downloadFileName(QString::fromUtf8(c.url)), QString::fromUtf8(c.name)) << c.url;
    }
    const DownloadPlan small = planDownload("15", "bytes");
    EXPECT_FALSE(small.ranged());
    EXPECT_EQ(planDownload("1600", "none").parts.size(), 1);
    // A negative length counts as unknown and gives a total of 0.
    EXPECT_EQ(planDownload("-1600", "bytes").totalSize, 0u);
    // With 17 bytes the step is 1: fifteen parts cover bytes 0 to 15 and the last one holds byte
    // 16 alone.
    EXPECT_EQ(planDownload("17", "bytes").parts.last().length(), 1);
}
