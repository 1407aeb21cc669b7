#pragma once

#include <QByteArray>
#include <QHttpMultiPart>
#include <QHttpPart>
#include <QString>

namespace KYZUVideoEngine::Cutbench {

// The cloud-storage upload form, part by part.

// A form field: Content-Disposition `form-data; name="<name>"`, the value
// as body.
QHttpPart buildFormPart(const QString& name, const QByteArray& value);

// A form-data multipart of three parts in this order: "key" and "token"
// (their texts in Latin-1) and "file" (file name "file1.png" whatever the
// bytes are, application/octet-stream, binary transfer encoding), made on
// the heap for the caller to own.
QHttpMultiPart* buildUploadForm(const QString& key, const QString& token, const QByteArray& data);

}  // namespace KYZUVideoEngine::Cutbench
