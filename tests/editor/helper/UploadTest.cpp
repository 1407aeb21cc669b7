/*
 * Posts byte arrays through QiNiuUploadManager to a local HTTP server, then takes the recorded
 * multipart body apart and compares its parts. The address travels through Settings under
 * network/uploadUrl: a case sets it before uploading and the fixture clears it afterwards. An
 * upload ends in uploadFinished, with the reply's body or, in the failures tried here, an empty
 * one. A separate case covers the folders ProjectPath reports.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QSignalSpy>
#include <QStandardPaths>

#include "editor/helper/ProjectPath.h"
#include "editor/helper/QiNiuUploadManager.h"
#include "editor/helper/Settings.h"
#include "tests/support/editor/LocalHttpServer.h"
#include "tests/support/editor/QtMessages.h"
#include "tests/support/editor/SignalWait.h"

using namespace KYZUVideoEngine::Cutbench;
using kytest::LocalHttpServer;

namespace {

struct FormPart {
    QByteArray headers;
    QByteArray body;
};

// The parts of a recorded multipart/form-data body, in order.
QList<FormPart> formParts(const LocalHttpServer::Request& request) {
    const QByteArray type = request.headers.value("content-type");
    const int at = type.indexOf("boundary=");
    if (at < 0) return {};
    QByteArray boundary = "--" + type.mid(at + 9);
    // A quoted boundary loses both quotes: --"ab" has 6 characters, and mid(3, 2) leaves ab.
    if (boundary.startsWith("--\"")) boundary = "--" + boundary.mid(3, boundary.size() - 4);
    QList<FormPart> parts;
    const QByteArray& body = request.body;
    int start = body.indexOf(boundary);
    while (start >= 0) {
        start += boundary.size();
        // A delimiter followed by two more hyphens closes the form.
        if (body.mid(start, 2) == "--") break;
        const int headersEnd = body.indexOf("\r\n\r\n", start);
        // The line break before a delimiter belongs to the delimiter, so it is part of the search
        // and stays out of the body.
        const int next = body.indexOf("\r\n" + boundary, headersEnd);
        if (headersEnd < 0 || next < 0) break;
        parts << FormPart{body.mid(start + 2, headersEnd - start - 2),
                          body.mid(headersEnd + 4, next - headersEnd - 4)};
        // Skipping that line break puts start on the next delimiter, whose size the loop then
        // adds.
        start = next + 2;
    }
    return parts;
}

class UploadTest : public ::testing::Test {
protected:
    // The address is kept in the stored settings, so it would otherwise outlast the server of this
    // case.
    void TearDown() override { Settings::setString("network/uploadUrl", QString()); }

    QList<QByteArray> upload(const QByteArray& data, const QString& key, const QString& token) {
        QiNiuUploadManager uploader(nullptr);
        // The spy has to be connected before the upload starts, so that a signal sent at once is
        // counted too.
        QSignalSpy finished(&uploader, &QiNiuUploadManager::uploadFinished);
        uploader.upload(data, key, token);
        // A fatal ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(kytest::waitUntil([&] { return finished.size() == 1; }));
        QList<QByteArray> bodies;
        for (const QList<QVariant>& arguments : finished) bodies << arguments.value(0).toByteArray();
        return bodies;
    }

    LocalHttpServer mServer;
};

}  // namespace

TEST_F(UploadTest, TheFormHoldsKeyTokenAndFileInOrder) {
    LocalHttpServer::Resource service;
    service.body = R"({"hash":"Fh8x","key":"clips/a.png"})";
    mServer.serve("/upload", service);
    Settings::setString("network/uploadUrl", mServer.url("/upload"));

    // The length is given because the bytes contain zeros, where a plain C string would end.
    const QByteArray data("\x89PNG\r\n\x1a\n\0\0binary\xff", 17);
    EXPECT_EQ(upload(data, "clips/a.png", "token-1"), QList<QByteArray>{service.body});
    ASSERT_EQ(mServer.requests().size(), 1);
    const LocalHttpServer::Request request = mServer.requests().first();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/upload");
    EXPECT_TRUE(request.headers.value("content-type").startsWith("multipart/form-data"));
    const QList<FormPart> parts = formParts(request);
    ASSERT_EQ(parts.size(), 3);
    EXPECT_TRUE(parts[0].headers.contains("Content-Disposition: form-data; name=\"key\""))
        << parts[0].headers.constData();
    EXPECT_EQ(parts[0].body, "clips/a.png");
    EXPECT_TRUE(parts[1].headers.contains("form-data; name=\"token\""));
    EXPECT_EQ(parts[1].body, "token-1");
    EXPECT_TRUE(parts[2].headers.contains("form-data; name=\"file\"; filename=\"file1.png\""));
    EXPECT_TRUE(parts[2].headers.contains("Content-Type: application/octet-stream"));
    EXPECT_TRUE(parts[2].headers.contains("Content-Transfer-Encoding: binary"));
    EXPECT_EQ(parts[2].body, data);

    // With the first request gone, value(0) is the request of the next upload.
    mServer.clearRequests();
    upload(QByteArray(), QString::fromUtf8("素材"), "t");
    const QList<FormPart> empty = formParts(mServer.requests().value(0));
    ASSERT_EQ(empty.size(), 3);
    // Each of the two Chinese characters in the key arrives as one question mark.
    EXPECT_EQ(empty[0].body, "??");
    EXPECT_TRUE(empty[2].body.isEmpty());
}

TEST_F(UploadTest, WithoutAnAddressNothingIsSent) {
    Settings::setString("network/uploadUrl", QString());
    kytest::QtMessages messages;
    // The signal still comes once, so a caller waiting for it is not left hanging.
    EXPECT_EQ(upload("bytes", "k", "t"), QList<QByteArray>{QByteArray()});
    EXPECT_TRUE(mServer.requests().isEmpty());
    ASSERT_EQ(messages.count(QtWarningMsg), 1);
    EXPECT_TRUE(messages.lines(QtWarningMsg).first().contains("no upload address is set"));

    // A server that cannot be reached gives an empty body too.
    Settings::setString("network/uploadUrl", QStringLiteral("http://127.0.0.1:1/upload"));
    EXPECT_EQ(upload("bytes", "k", "t"), QList<QByteArray>{QByteArray()});
}

TEST(ProjectPathTest, TheCacheFolderIsTheConfigurationFolder) {
    const QString expected = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    // Removing the folder first shows that mainCacheFolder creates it.
    QDir(expected).removeRecursively();
    const QString folder = ProjectPath::instance()->mainCacheFolder();
    EXPECT_EQ(folder, expected);
    EXPECT_TRUE(QDir(folder).exists());
    EXPECT_EQ(ProjectPath::instance()->mainCacheFolder(), folder);
    EXPECT_EQ(ProjectPath::instance()->applicationDirPath(), QCoreApplication::applicationDirPath());
}
