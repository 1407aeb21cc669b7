#include "editor/helper/QiNiuUploadManager.h"

#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include "editor/helper/Settings.h"
#include "editor/helper/UploadForm.h"

namespace KYZUVideoEngine::Cutbench {

QiNiuUploadManager::QiNiuUploadManager(QObject* parent)
    : QObject(parent), mManager(new QNetworkAccessManager(this)) {
    connect(mManager, &QNetworkAccessManager::finished, this, &QiNiuUploadManager::onReplyFinished);
}

void QiNiuUploadManager::upload(const QByteArray& data, const QString& key, const QString& token) {
    const QString address = Settings::string(QStringLiteral("network/uploadUrl"), QString()).trimmed();
    if (address.isEmpty()) {
        qWarning(
            "QiNiuUploadManager::upload: no upload address is set (setting network/uploadUrl); nothing sent");
        // The owner hears as it would from a failed request: later, from
        // the event loop.
        QMetaObject::invokeMethod(
            this, [this] { emit uploadFinished(QByteArray()); }, Qt::QueuedConnection);
        return;
    }
    QHttpMultiPart* form = buildUploadForm(key, token, data);
    QNetworkReply* reply = mManager->post(QNetworkRequest(QUrl(address)), form);
    // The form's bodies live until the reply is done with them.
    form->setParent(reply);
}

void QiNiuUploadManager::onReplyFinished(QNetworkReply* reply) {
    const QByteArray body = reply->readAll();
    reply->deleteLater();
    emit uploadFinished(body);
}

}  // namespace KYZUVideoEngine::Cutbench
