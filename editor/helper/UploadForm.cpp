#include "editor/helper/UploadForm.h"

#include <QNetworkRequest>
#include <QVariant>

namespace KYZUVideoEngine::Cutbench {

QHttpPart buildFormPart(const QString& name, const QByteArray& value) {
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QVariant(QStringLiteral("form-data; name=\"%1\"").arg(name)));
    part.setBody(value);
    return part;
}

QHttpMultiPart* buildUploadForm(const QString& key, const QString& token, const QByteArray& data) {
    auto* form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    form->append(buildFormPart(QStringLiteral("key"), key.toLatin1()));
    form->append(buildFormPart(QStringLiteral("token"), token.toLatin1()));
    QHttpPart file;
    file.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QVariant(QStringLiteral("form-data; name=\"file\"; filename=\"file1.png\"")));
    file.setHeader(QNetworkRequest::ContentTypeHeader, QVariant(QStringLiteral("application/octet-stream")));
    file.setRawHeader("Content-Transfer-Encoding", "binary");
    file.setBody(data);
    form->append(file);
    return form;
}

}  // namespace KYZUVideoEngine::Cutbench
