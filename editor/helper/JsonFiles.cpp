/*
 * Moves JSON between files and Qt's document classes. Reading decodes the bytes to text, turns
 * that into UTF-8, cuts it and parses it; writing goes through a temporary file.
 */
#include "editor/helper/JsonFiles.h"

#include <QDebug>
#include <QFile>
#include <QJsonParseError>
#include <QSaveFile>
#include <QTextCodec>

namespace KYZUVideoEngine::Cutbench {

std::unique_ptr<QJsonDocument> readJsonFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return nullptr;
    QByteArray utf8 = decodeText(file.readAll()).toUtf8();
    const int nul = utf8.indexOf('\0');
    // The parser takes leftover bytes after the closing brace for an error, so a text padded with
    // NULs would fail uncut.
    if (nul >= 0) utf8.truncate(nul);
    QJsonParseError error;
    auto document = std::make_unique<QJsonDocument>(QJsonDocument::fromJson(utf8, &error));
    if (error.error != QJsonParseError::NoError) return nullptr;
    return document;
}

QString decodeText(const QByteArray& bytes) {
    QTextCodec::ConverterState state;
    const QString text =
        QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    // One bad sequence is enough to send the whole text to GBK; without that codec the UTF-8
    // reading stays, with replacement characters.
    if (state.invalidChars > 0) {
        if (QTextCodec* gbk = QTextCodec::codecForName("GBK")) return gbk->toUnicode(bytes);
    }
    return text;
}

bool writeJsonFile(const QJsonObject& object, const QString& path) {
    QSaveFile file(path);
    const QByteArray text = QJsonDocument(object).toJson();
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        qWarning() << "writeJsonFile: could not write" << path << file.errorString();
        return false;
    }
    return true;
}

}  // namespace KYZUVideoEngine::Cutbench
