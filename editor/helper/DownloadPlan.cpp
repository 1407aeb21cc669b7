#include "editor/helper/DownloadPlan.h"

#include <limits>

#include <QUrl>

namespace KYZUVideoEngine::Cutbench {

namespace {

constexpr int kParts = 16;
// With 16 bytes or fewer the last range of the split would be empty.
constexpr quint64 kSmallestRanged = kParts + 1;

}  // namespace

DownloadPlan planDownload(const QByteArray& contentLength, const QByteArray& acceptRanges) {
    DownloadPlan plan;
    bool ok = false;
    const quint64 length = contentLength.trimmed().toULongLong(&ok);
    // Offsets are signed 64-bit on the wire and in files.
    plan.totalSize = ok && length <= quint64(std::numeric_limits<qint64>::max()) ? length : 0;
    plan.partSize = plan.totalSize / kParts;
    if (acceptRanges.trimmed() != "bytes" || plan.totalSize < kSmallestRanged) {
        plan.parts.append(DownloadPart{});
        return plan;
    }
    for (int i = 0; i < kParts; ++i) {
        qint64 first = qint64(i * plan.partSize);
        qint64 last = first + qint64(plan.partSize);
        if (i > 0) ++first;
        if (i == kParts - 1) last = qint64(plan.totalSize) - 1;
        plan.parts.append(DownloadPart{first, last});
    }
    return plan;
}

QString downloadFileName(const QString& url) {
    // Taken from the text alone: the URL's path is no local path to look at.
    const QString path = QUrl(url, QUrl::TolerantMode).path();
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("download");
    return name;
}

}  // namespace KYZUVideoEngine::Cutbench
