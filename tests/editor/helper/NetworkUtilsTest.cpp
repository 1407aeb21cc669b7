/*
 * Checks image downloads, JSON requests, the network error box and the opening of links, using a
 * small HTTP server inside the test. Callbacks arrive through the Qt event loop, so a test starts
 * a request, waits with waitUntil and then looks at the answers and at the server's list of
 * requests. The utilities are one shared instance, so the fixture clears its images before and
 * after a test and puts its own recorder in place of the error box. The temporary folder is
 * redirected as well, because downloaded images are kept there as files.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QMessageBox>
#include <QNetworkReply>

#include "editor/helper/NetworkUtils.h"
#include "tests/support/TempDir.h"
#include "tests/support/editor/LocalHttpServer.h"
#include "tests/support/editor/QtMessages.h"
#include "tests/support/editor/SignalWait.h"

using namespace KYZUVideoEngine::Cutbench;
using kytest::LocalHttpServer;

namespace {

// The picture is encoded in memory so that the bytes served can later be compared with the bytes
// of the kept file.
QByteArray pngBytes(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(10, 120, 200));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

// A reply that has failed in a given way, for the classification table.
class FailedReply : public QNetworkReply {
public:
    // setError is protected in QNetworkReply, so a subclass is needed to build a failed reply
    // without a network. abort and readData are pure virtual there and have to be defined.
    explicit FailedReply(NetworkError error) { setError(error, QStringLiteral("failed")); }
    void abort() override {}

protected:
    qint64 readData(char*, qint64) override { return -1; }
};

// Image downloads against the test's own server, with the temporary folder
// and the error box of the test's own.
class NetworkUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // qgetenv returns an empty array both for an unset and for an empty variable. The flag
        // keeps the two apart, so that TearDown can unset what was not set before.
        mHadTemporary = qEnvironmentVariableIsSet("TMPDIR");
        mOldTemporary = qgetenv("TMPDIR");
        // On Unix Qt takes its temporary folder from TMPDIR, so kept images land in the test's
        // folder and no file of an earlier run can answer.
        qputenv("TMPDIR", QByteArray::fromStdString(mFolder.path().string()));
        utilities().clearImages();
        // The recorder returns at once instead of waiting for a user. It can also report a further
        // error while the box counts as open, which is how the test of nested errors works.
        utilities().setErrorBoxRunner([this](QMessageBox& box) {
            mBoxTexts << box.text();
            mBoxTitle = box.windowTitle();
            if (mNestedError) utilities().showNetworkError(mNestedError);
        });
    }
    void TearDown() override {
        utilities().clearImages();
        // The recorder captures this fixture, so it has to be removed before the fixture is
        // destroyed.
        utilities().setErrorBoxRunner({});
        if (mHadTemporary) {
            qputenv("TMPDIR", mOldTemporary);
        } else {
            qunsetenv("TMPDIR");
        }
    }

    static NetworkUtils& utilities() { return *NetworkUtils::instance(); }

    int gets(const QByteArray& path) const {
        int count = 0;
        for (const LocalHttpServer::Request& request : mServer.requests()) {
            // The comparison yields 0 or 1, so matching requests are summed without a branch.
            count += request.method == "GET" && request.path == path;
        }
        return count;
    }

    kytest::TempDir mFolder;
    bool mHadTemporary = false;
    QByteArray mOldTemporary;
    LocalHttpServer mServer;
    QStringList mBoxTexts;
    QString mBoxTitle;
    int mNestedError = 0;
};

}  // namespace

TEST_F(NetworkUtilsTest, AnImageIsDownloadedOnceAndKeptForTheNextRun) {
    LocalHttpServer::Resource picture;
    picture.body = pngBytes({64, 48});
    picture.contentType = "image/png";
    mServer.serve("/pictures/a.png", picture);
    const QString url = mServer.url("/pictures/a.png");

    QList<QImage> first;
    QList<QImage> second;
    EXPECT_TRUE(utilities().image(url, [&](const QImage& image) { first << image; }).isNull());
    // The second request comes while the first is still under way. It joins that download: both
    // callbacks run once, and the server sees a single GET.
    EXPECT_TRUE(utilities().image(url, [&](const QImage& image) { second << image; }).isNull());
    ASSERT_TRUE(kytest::waitUntil([&] { return first.size() == 1 && second.size() == 1; }));
    EXPECT_EQ(first.first().size(), QSize(64, 48));
    EXPECT_EQ(second.first().size(), QSize(64, 48));

    int later = 0;
    // An image already in memory is the return value itself, and the callback is not called.
    // Processing events gives a wrongly queued callback the chance to show up.
    EXPECT_EQ(utilities().image(url, [&](const QImage&) { ++later; }).size(), QSize(64, 48));
    QCoreApplication::processEvents();
    EXPECT_EQ(later, 0);
    EXPECT_EQ(first.size(), 1);
    EXPECT_EQ(gets("/pictures/a.png"), 1);

    // The next run finds the kept file, named by the URL's MD5.
    EXPECT_TRUE(tempPathForUrl(url).endsWith(
        QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Md5).toHex()));
    QFile kept(tempPathForUrl(url));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The file holds the body as it was received, not an image encoded again.
    EXPECT_EQ(kept.readAll(), picture.body);
    // This drops the images in memory but leaves the files, which is the state a new run starts
    // from. The image then comes back at once, without another GET.
    utilities().clearImages();
    EXPECT_EQ(utilities().image(url, [&](const QImage&) { ++later; }).size(), QSize(64, 48));
    EXPECT_EQ(gets("/pictures/a.png"), 1);

    // Forgetting the task downloads again; forgetting a URL without a task
    // drops its file.
    utilities().forgetImage(url);
    utilities().forgetImage(url);
    EXPECT_FALSE(QFile::exists(tempPathForUrl(url)));
    EXPECT_TRUE(utilities().image(url, [&](const QImage&) { ++later; }).isNull());
    ASSERT_TRUE(kytest::waitUntil([&] { return later == 1; }));
    EXPECT_EQ(gets("/pictures/a.png"), 2);
}

TEST_F(NetworkUtilsTest, ABodyThatIsNoPictureAnswersNullEveryTime) {
    LocalHttpServer::Resource garbage;
    garbage.body = "<html>not a picture</html>";
    mServer.serve("/pictures/b.png", garbage);
    const QString url = mServer.url("/pictures/b.png");

    QList<QImage> calls;
    const auto record = [&](const QImage& image) { calls << image; };
    EXPECT_TRUE(utilities().image(url, record).isNull());
    ASSERT_TRUE(kytest::waitUntil([&] { return calls.size() == 1; }));
    EXPECT_TRUE(calls.first().isNull());
    EXPECT_FALSE(QFile::exists(tempPathForUrl(url)));

    EXPECT_TRUE(utilities().image(url, record).isNull());
    // The answer for a known bad body does not arrive inside the call but later from the event
    // loop, so a caller is not called back before image() has returned. No second download is made
    // for it.
    EXPECT_EQ(calls.size(), 1);
    ASSERT_TRUE(kytest::waitUntil([&] { return calls.size() == 2; }));
    EXPECT_TRUE(calls.last().isNull());
    EXPECT_EQ(gets("/pictures/b.png"), 1);

    // A kept file that holds no picture is not trusted.
    const QString other = mServer.url("/pictures/c.png");
    LocalHttpServer::Resource good;
    good.body = pngBytes({8, 8});
    mServer.serve("/pictures/c.png", good);
    QFile cut(tempPathForUrl(other));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    // Twenty bytes cover the PNG signature and reach into the header's width field, so the file
    // begins like a picture but cannot be decoded. It must be passed over and the image
    // downloaded.
    cut.write(good.body.left(20));
    cut.close();
    EXPECT_TRUE(utilities().image(other, record).isNull());
    ASSERT_TRUE(kytest::waitUntil([&] { return calls.size() == 3; }));
    EXPECT_EQ(calls.last().size(), QSize(8, 8));
}

TEST_F(NetworkUtilsTest, ACallbackMayAskAgainAndAFailureIsForgotten) {
    LocalHttpServer::Resource picture;
    picture.body = pngBytes({16, 16});
    mServer.serve("/pictures/d.png", picture);
    const QString url = mServer.url("/pictures/d.png");
    QImage inside;
    bool called = false;
    utilities().image(url, [&](const QImage&) {
        // The image is already available when the callback runs, so the nested request returns it
        // directly, and an empty callback is accepted.
        inside = utilities().image(url, {});
        called = true;
    });
    ASSERT_TRUE(kytest::waitUntil([&] { return called; }));
    EXPECT_EQ(inside.size(), QSize(16, 16));

    const QString missing = mServer.url("/pictures/missing.png");
    int failures = 0;
    utilities().image(missing, [&](const QImage& image) { failures += image.isNull(); });
    ASSERT_TRUE(kytest::waitUntil([&] { return failures == 1; }));
    // A failed request is not remembered, unlike a body that is no picture: asking again sends a
    // second GET.
    utilities().image(missing, [&](const QImage& image) { failures += image.isNull(); });
    ASSERT_TRUE(kytest::waitUntil([&] { return failures == 2; }));
    EXPECT_EQ(gets("/pictures/missing.png"), 2);
}

TEST_F(NetworkUtilsTest, JsonRequestsCallBackWithTheReplysObject) {
    LocalHttpServer::Resource service;
    service.body = R"({"errno": 0, "data": "素材"})";
    service.contentType = "application/json";
    mServer.serve("/api/list", service);
    LocalHttpServer::Resource notJson;
    notJson.body = "<html>maintenance</html>";
    mServer.serve("/api/html", notJson);
    LocalHttpServer::Resource broken;
    broken.status = 500;
    mServer.serve("/api/broken", broken);

    QList<QJsonObject> answers;
    const auto record = [&](const QJsonObject& object) { answers << object; };
    utilities().post(mServer.url("/api/list"), record, QVariantMap{{"page", 2}, {"kind", "sticker"}});
    ASSERT_TRUE(kytest::waitUntil([&] { return answers.size() == 1; }));
    EXPECT_EQ(answers[0].value("data").toString(), QString::fromUtf8("素材"));
    const LocalHttpServer::Request sent = mServer.requests().last();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.headers.value("content-type"), "application/json");
    EXPECT_EQ(QJsonDocument::fromJson(sent.body).object().value("kind").toString(), "sticker");
    EXPECT_TRUE(mBoxTexts.isEmpty());

    utilities().post(mServer.url("/api/list"), record, {});
    ASSERT_TRUE(kytest::waitUntil([&] { return answers.size() == 2; }));
    // An empty map sends an empty body, not an empty JSON object.
    EXPECT_TRUE(mServer.requests().last().body.isEmpty());

    utilities().post(mServer.url("/api/html"), record, {});
    ASSERT_TRUE(kytest::waitUntil([&] { return answers.size() == 3; }));
    // The callback runs on failure too, with an empty object, so a caller must check for that
    // rather than wait for an answer.
    EXPECT_TRUE(answers[2].isEmpty());
    utilities().post(mServer.url("/api/broken"), record, {});
    ASSERT_TRUE(kytest::waitUntil([&] { return answers.size() == 4; }));
    EXPECT_TRUE(answers[3].isEmpty());
    // The two entries come in order from the HTML answer, whose box has no text, and from the
    // status 500. The successful requests before them opened no box.
    EXPECT_EQ(mBoxTexts, QStringList({QString(), QString::fromUtf8("无法连接到远程服务器")}));
    EXPECT_EQ(mBoxTitle, QString::fromUtf8("网络错误"));
}

TEST_F(NetworkUtilsTest, TheErrorBoxShowsOneErrorAtATime) {
    // While the box for error 1 is open the recorder reports error 3, which has to be dropped. If
    // it were shown, the recorder would report it again from inside, without end. Error 4 then
    // shows that the box is available once the first has closed, and 9 that an unknown number
    // gives an empty text.
    mNestedError = 3;
    utilities().showNetworkError(1);
    mNestedError = 0;
    utilities().showNetworkError(4);
    utilities().showNetworkError(9);
    EXPECT_EQ(mBoxTexts, QStringList({QString::fromUtf8("网络连接失败"),
                                      QString::fromUtf8("未加载到相关数据，请稍后重试"), QString()}));

    struct Case {
        QNetworkReply::NetworkError error;
        int kind;
    };
    // Several errors share one kind. Kind 0 covers a missing page as well as no error, so it does
    // not by itself mean success. A null reply has a kind of its own, 4.
    const Case cases[] = {
        {QNetworkReply::ConnectionRefusedError, 2},
        {QNetworkReply::RemoteHostClosedError, 2},
        {QNetworkReply::AuthenticationRequiredError, 2},
        {QNetworkReply::UnknownContentError, 2},
        {QNetworkReply::InternalServerError, 2},
        {QNetworkReply::UnknownServerError, 2},
        {QNetworkReply::TimeoutError, 3},
        {QNetworkReply::SslHandshakeFailedError, 3},
        {QNetworkReply::TemporaryNetworkFailureError, 3},
        {QNetworkReply::NetworkSessionFailedError, 1},
        {QNetworkReply::ContentNotFoundError, 0},
        {QNetworkReply::NoError, 0},
    };
    for (const Case& c : cases) {
        FailedReply reply(c.error);
        EXPECT_EQ(NetworkUtils::classifyReplyError(&reply), c.kind) << c.error;
    }
    EXPECT_EQ(NetworkUtils::classifyReplyError(nullptr), 4);
}

TEST(NetworkUtilsOpenUrl, OnlyWebAddressesAreOpened) {
    kytest::QtMessages messages;
    NetworkUtils::openUrl(QStringLiteral("file:///usr/bin/xterm"));
    NetworkUtils::openUrl(QStringLiteral("smb://host/share/run.desktop"));
    // Each refused address leaves one warning, so two warnings show that neither the file nor the
    // share address got through.
    ASSERT_EQ(messages.count(QtWarningMsg), 2);
    EXPECT_TRUE(messages.lines(QtWarningMsg).first().contains("not a web address"));
}
