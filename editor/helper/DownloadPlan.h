#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

namespace KYZUVideoEngine::Cutbench {

// How a download is cut into requests, from what the resource's header
// answer says of it. Pure functions of outside input: they run on any
// bytes a server sends.

// One request: bytes first to last (inclusive) of the resource, or the
// whole resource without a Range header when last is -1.
struct DownloadPart {
    qint64 first = 0;
    qint64 last = -1;
    bool ranged() const { return last >= 0; }
    qint64 length() const { return last - first + 1; }
};

struct DownloadPlan {
    // The resource's length, 0 when the header did not state one.
    quint64 totalSize = 0;
    // totalSize / 16.
    quint64 partSize = 0;
    QVector<DownloadPart> parts;
    bool ranged() const { return !parts.isEmpty() && parts.first().ranged(); }
};

// Sixteen ranges when the server states a length of more than 16 bytes and
// "Accept-Ranges: bytes": part 0 covers 0 to length/16, part i from
// i * length/16 + 1 to (i + 1) * length/16, part 15 runs to the last byte
// (64-bit offsets). Otherwise one request for the whole resource.
DownloadPlan planDownload(const QByteArray& contentLength, const QByteArray& acceptRanges);

// The last path component of the URL, without query; "download" when that
// is empty, "." or "..".
QString downloadFileName(const QString& url);

}  // namespace KYZUVideoEngine::Cutbench
