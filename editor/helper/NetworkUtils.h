#pragma once

#include <functional>
#include <map>
#include <vector>

#include <QImage>
#include <QJsonObject>
#include <QMutex>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QVariantMap>

class QMessageBox;
class QNetworkAccessManager;
class QNetworkReply;

namespace KYZUVideoEngine::Cutbench {

// The process-wide access manager of the editor's web requests: made on
// first use without a parent, never destroyed. GUI thread.
QNetworkAccessManager* sharedNetworkAccessManager();
// The file that keeps a downloaded image between runs: the system's
// temporary folder, "/", and the MD5 of the URL's UTF-8 bytes in hex.
QString tempPathForUrl(const QString& url);

// The editor's service for web content: images by URL, downloaded once and
// kept in memory and in the temporary folder; JSON requests whose reply
// goes to a callback; the kind of a failed reply; one message box for
// network errors. GUI thread (the thread of the shared access manager);
// callbacks run there, outside every lock, so a callback may ask again.
class NetworkUtils : public QObject {
    Q_OBJECT

public:
    using ImageCallback = std::function<void(const QImage&)>;
    using JsonCallback = std::function<void(const QJsonObject&)>;
    using ReplyCallback = std::function<void(QNetworkReply*)>;
    // Shows the error box modally; the default runs QMessageBox::exec.
    // Tests put in their own, so that no test waits in a modal loop.
    using ErrorBoxRunner = std::function<void(QMessageBox&)>;

    // One image download, pending or finished.
    struct ImageDownloadTask {
        QString url;
        // Null until the download ended with a readable picture.
        QImage image;
        // Guards callbacks and finished.
        QMutex mutex;
        std::vector<ImageCallback> callbacks;
        bool finished = false;
    };

    // Made on the first call, never destroyed.
    static NetworkUtils* instance();

    // The image when it is known (in memory, or in its temporary file from an
    // earlier run); otherwise a null image, and the callback is called once
    // when the download ends, with the picture or, after a failure, a null
    // image. A URL whose download gave no picture answers null at once and
    // calls back (soon, from the event loop) with a null image.
    QImage image(const QString& url, const ImageCallback& callback);
    // Forgets the URL's task, so that the next request downloads again; a
    // URL without a task loses its temporary file instead.
    void forgetImage(const QString& url);
    void clearImages();

    // Posts the parameters as JSON and calls back with the reply's JSON
    // object: an empty one, with the error box, when the request failed or
    // the reply is no JSON object.
    void post(const QString& url, const JsonCallback& callback, const QVariantMap& parameters);
    // Posts the parameters as JSON (an empty body for none) and calls back
    // with the finished reply, which the callback then owns.
    void postJson(const QString& url, const ReplyCallback& callback, const QVariantMap& parameters);

    // Shows the network-error box for a kind (1 to 4; another kind shows no
    // text); an error while the box is showing is dropped.
    void showNetworkError(int kind);
    void setErrorBoxRunner(ErrorBoxRunner runner);
    // 4 without a reply; 2 cannot connect, 3 no answer, 1 no network
    // session; 0 otherwise.
    static int classifyReplyError(QNetworkReply* reply);
    // Opens an http or https URL in the system's browser; other schemes
    // are refused with a warning.
    static void openUrl(const QString& url);

private:
    NetworkUtils() = default;

    using Task = QSharedPointer<ImageDownloadTask>;
    void startImageDownload(const QString& url, const Task& task);
    void onImageReply(QNetworkReply* reply, const QString& url, const Task& task);
    static void finishTask(const Task& task);

    // Guards mTasks; taken before a task's mutex, never while calling back.
    QMutex mMutex;
    std::map<QString, Task> mTasks;
    QMessageBox* mErrorBox = nullptr;
    bool mErrorBoxShowing = false;
    ErrorBoxRunner mErrorBoxRunner;
};

}  // namespace KYZUVideoEngine::Cutbench
