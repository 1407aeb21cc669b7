/*
 * Fetches pictures and JSON over one shared network manager and opens web pages. A picture is
 * looked for in mTasks, then in a file named after its URL, and only then downloaded; callers that
 * ask meanwhile add their callbacks to the same task, which finishTask answers together. JSON
 * requests keep nothing, and post reports their errors in one reused message box. mMutex guards
 * the map and a task's own mutex its fields; where both are taken, mMutex comes first.
 */
#include "editor/helper/NetworkUtils.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDesktopServices>
#include <QFile>
#include <QImageReader>
#include <QJsonDocument>
#include <QMessageBox>
#include <QMetaObject>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

namespace KYZUVideoEngine::Cutbench {

namespace {

// The numbers are those classifyReplyError returns, so the two must change together.
QString errorText(int kind) {
    switch (kind) {
        case 1:
            return QString::fromUtf8("网络连接失败");
        case 2:
            return QString::fromUtf8("无法连接到远程服务器");
        case 3:
            return QString::fromUtf8("服务器未响应你发送的请求");
        case 4:
            return QString::fromUtf8("未加载到相关数据，请稍后重试");
        default:
            return QString();
    }
}

// A picture of downloaded bytes, with its orientation tag applied; null
// when the bytes are no picture.
QImage readPicture(QIODevice* device) {
    QImageReader reader(device);
    reader.setAutoTransform(true);
    return reader.read();
}

QImage readPictureFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return readPicture(&file);
}

QImage readPictureBytes(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly)) return {};
    return readPicture(&buffer);
}

// The bytes replace the file only once they are all written, so a crash or
// a full disk never leaves a cut picture that a later run would trust.
void keepPictureFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        qWarning() << "NetworkUtils: cannot keep the downloaded picture in" << path << file.errorString();
    }
}

}  // namespace

// Belongs to the thread of the first call, and Qt allows its use from that thread only.
QNetworkAccessManager* sharedNetworkAccessManager() {
    static QNetworkAccessManager* const manager = new QNetworkAccessManager();
    return manager;
}

QString tempPathForUrl(const QString& url) {
    // 32 hex digits make a valid file name of any URL, however long. The name has no extension, so
    // the format is told from the bytes.
    const QByteArray digest = QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Md5).toHex();
    return QStandardPaths::writableLocation(QStandardPaths::TempLocation) + QStringLiteral("/") +
           QString::fromLatin1(digest);
}

NetworkUtils* NetworkUtils::instance() {
    static NetworkUtils* const utilities = new NetworkUtils();
    return utilities;
}

QImage NetworkUtils::image(const QString& url, const ImageCallback& callback) {
    QMutexLocker lock(&mMutex);
    const auto found = mTasks.find(url);
    if (found != mTasks.end()) {
        const Task task = found->second;
        QMutexLocker taskLock(&task->mutex);
        // A picture handed back here or below means the callback is not called; it serves only
        // callers that got a null image.
        if (!task->image.isNull()) return task->image;
        if (!task->finished) {
            // finished is set under the same lock that empties the list, so a callback added here
            // is still seen by finishTask.
            if (callback) task->callbacks.push_back(callback);
        } else if (callback) {
            // The download gave no picture: the caller still hears, as it
            // would have from the download.
            QMetaObject::invokeMethod(
                this, [callback] { callback(QImage()); }, Qt::QueuedConnection);
        }
        return {};
    }
    const Task task(new ImageDownloadTask);
    task->url = url;
    // Entered before the download starts, so that a second request for the URL joins this task.
    mTasks.emplace(url, task);
    const QString kept = tempPathForUrl(url);
    if (QFile::exists(kept)) {
        const QImage picture = readPictureFile(kept);
        if (!picture.isNull()) {
            // No task lock is needed: others reach the task only through mTasks, and mMutex is
            // still held.
            task->image = picture;
            task->finished = true;
            return picture;
        }
        // A kept file that holds no picture is not trusted: download again.
        QFile::remove(kept);
    }
    if (callback) task->callbacks.push_back(callback);
    lock.unlock();
    startImageDownload(url, task);
    return {};
}

void NetworkUtils::startImageDownload(const QString& url, const Task& task) {
    QNetworkReply* reply = sharedNetworkAccessManager()->get(QNetworkRequest(QUrl(url)));
    // The lambda holds its own share of the task, so a download whose entry is erased meanwhile
    // still answers its callbacks.
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, url, task] { onImageReply(reply, url, task); });
}

void NetworkUtils::onImageReply(QNetworkReply* reply, const QString& url, const Task& task) {
    if (reply->error() != QNetworkReply::NoError) {
        QMutexLocker lock(&mMutex);
        const auto found = mTasks.find(url);
        // Erasing lets the next request try again. The URL may have been forgotten and asked for
        // anew in the meantime; the comparison leaves that newer task alone.
        if (found != mTasks.end() && found->second == task) mTasks.erase(found);
    } else {
        const QByteArray body = reply->readAll();
        const QImage picture = readPictureBytes(body);
        // The bytes are kept as they came, orientation tag included, so a later read turns the
        // picture the same way.
        if (!picture.isNull()) keepPictureFile(tempPathForUrl(url), body);
        QMutexLocker taskLock(&task->mutex);
        // A body that is no picture leaves the entry in place with a null image, so later requests
        // do not download it again.
        task->image = picture;
    }
    reply->deleteLater();
    finishTask(task);
}

void NetworkUtils::finishTask(const Task& task) {
    std::vector<ImageCallback> callbacks;
    QImage picture;
    {
        QMutexLocker taskLock(&task->mutex);
        // Swapped out so that each callback runs once, and runs below without the lock: it may
        // call image() for the same URL.
        callbacks.swap(task->callbacks);
        task->finished = true;
        picture = task->image;
    }
    for (const ImageCallback& callback : callbacks) callback(picture);
}

void NetworkUtils::forgetImage(const QString& url) {
    QMutexLocker lock(&mMutex);
    const auto found = mTasks.find(url);
    if (found != mTasks.end()) {
        mTasks.erase(found);
        // Only the copy in memory goes; the kept file is removed by a call that finds no task.
        return;
    }
    const QString kept = tempPathForUrl(url);
    if (QFile::exists(kept)) QFile::remove(kept);
}

void NetworkUtils::clearImages() {
    QMutexLocker lock(&mMutex);
    // Kept files stay, so the next request reads the disk before the network.
    mTasks.clear();
}

void NetworkUtils::postJson(const QString& url, const ReplyCallback& callback,
                            const QVariantMap& parameters) {
    QNetworkRequest request{QUrl(url)};
    request.setRawHeader("Content-Type", "application/json");
    const QByteArray body =
        parameters.isEmpty() ? QByteArray() : QJsonDocument::fromVariant(parameters).toJson();
    QNetworkReply* reply = sharedNetworkAccessManager()->post(request, body);
    connect(reply, &QNetworkReply::finished, this, [reply, callback] {
        if (callback) {
            // The callback takes over the reply and must call deleteLater() on it, as post does.
            callback(reply);
        } else {
            reply->deleteLater();
        }
    });
}

void NetworkUtils::post(const QString& url, const JsonCallback& callback, const QVariantMap& parameters) {
    postJson(
        url,
        [this, callback](QNetworkReply* reply) {
            const int kind = classifyReplyError(reply);
            if (kind != 0) {
                // Called before the box, because exec() returns only when the user closes it.
                if (callback) callback(QJsonObject());
                showNetworkError(kind);
                reply->deleteLater();
                return;
            }
            const QByteArray text = reply->readAll();
            reply->deleteLater();
            QJsonParseError parsed{};
            const QJsonDocument document = QJsonDocument::fromJson(text, &parsed);
            // An array or broken text shows the box and still reaches the callback, as an empty
            // object.
            if (parsed.error != QJsonParseError::NoError || !document.isObject()) showNetworkError(0);
            // An object whose "errno" is 0 is the service's success; the
            // caller reads that itself.
            if (callback) callback(document.object());
        },
        parameters);
}

void NetworkUtils::setErrorBoxRunner(ErrorBoxRunner runner) {
    mErrorBoxRunner = std::move(runner);
}

void NetworkUtils::showNetworkError(int kind) {
    if (!mErrorBox) {
        mErrorBox =
            new QMessageBox(QMessageBox::Information, QString::fromUtf8("网络错误"), QString(),
                            QMessageBox::NoButton, nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
        mErrorBox->setWindowFlags(mErrorBox->windowFlags() | Qt::CustomizeWindowHint |
                                  Qt::WindowStaysOnTopHint);
    }
    // exec() runs an event loop in which another reply may fail; that error is dropped, so the
    // text on screen does not change.
    if (mErrorBoxShowing || mErrorBox->isVisible()) return;
    mErrorBox->setText(errorText(kind));
    mErrorBoxShowing = true;
    if (mErrorBoxRunner) {
        mErrorBoxRunner(*mErrorBox);
    } else {
        mErrorBox->exec();
    }
    mErrorBoxShowing = false;
}

int NetworkUtils::classifyReplyError(QNetworkReply* reply) {
    if (!reply) return 4;
    switch (reply->error()) {
        case QNetworkReply::ConnectionRefusedError:
        case QNetworkReply::RemoteHostClosedError:
        case QNetworkReply::AuthenticationRequiredError:
        case QNetworkReply::UnknownContentError:
        case QNetworkReply::InternalServerError:
        case QNetworkReply::UnknownServerError:
            return 2;
        case QNetworkReply::TimeoutError:
        case QNetworkReply::SslHandshakeFailedError:
        case QNetworkReply::TemporaryNetworkFailureError:
            return 3;
        case QNetworkReply::NetworkSessionFailedError:
            return 1;
        default:
            return 0;
    }
}

void NetworkUtils::openUrl(const QString& url) {
    const QUrl address(url, QUrl::TolerantMode);
    const QString scheme = address.scheme().toLower();
    // Only web pages: a file or custom-scheme URL from a web service could
    // make the desktop open or run something local.
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        // An address without a scheme ends up here too.
        qWarning() << "NetworkUtils::openUrl: refused, not a web address:" << url;
        return;
    }
    QDesktopServices::openUrl(address);
}

}  // namespace KYZUVideoEngine::Cutbench
