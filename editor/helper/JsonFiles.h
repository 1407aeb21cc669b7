#pragma once

#include <memory>

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

namespace KYZUVideoEngine::Cutbench {

// The JSON document in the file, whose text may be UTF-8 or GBK; null when
// the file cannot be opened or does not parse. The text counts up to its
// first NUL character.
std::unique_ptr<QJsonDocument> readJsonFile(const QString& path);
// The bytes as UTF-8 text, or as GBK text when they are no valid UTF-8.
QString decodeText(const QByteArray& bytes);
// Writes the object as indented UTF-8 JSON. The file is replaced only once
// the whole text is written, so a failed write keeps what was there; false
// then, with a warning.
bool writeJsonFile(const QJsonObject& object, const QString& path);

}  // namespace KYZUVideoEngine::Cutbench
