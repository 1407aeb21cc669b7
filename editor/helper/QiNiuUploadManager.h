#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;

namespace KYZUVideoEngine::Cutbench {

// Uploads one block of bytes to the cloud-storage service as a multipart
// form (object key, upload token, the file) and hands the service's raw
// answer to its owner. The service's address is the setting
// "network/uploadUrl", which has no default: while it is unset nothing is
// sent, a warning says so, and uploadFinished carries an empty body. A
// failed upload is not told apart from a refused one: the owner reads the
// body. Lives on the thread that made it (the GUI thread).
class QiNiuUploadManager : public QObject {
    Q_OBJECT

public:
    explicit QiNiuUploadManager(QObject* parent);

    void upload(const QByteArray& data, const QString& key, const QString& token);

signals:
    // The whole body of a finished upload reply (empty on a network
    // failure or without an address).
    void uploadFinished(QByteArray retBody);

private:
    void onReplyFinished(QNetworkReply* reply);

    QNetworkAccessManager* mManager;
};

}  // namespace KYZUVideoEngine::Cutbench
