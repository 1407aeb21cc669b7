/*
 * Paints a repeatable test image and fills a folder with links to one photo file, giving callers
 * many paths without many copies on disk.
 */
#include "bench/support/editor/BenchPhotos.h"

#include <QColor>
#include <QFile>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace kybench {

QImage busyPhoto(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    QRandomGenerator random(20240611);
    QPainter painter(&image);
    painter.fillRect(image.rect(), QColor(90, 140, 200));
    for (int i = 0; i < 400; ++i) {
        // Boxes start inside the image and may run past its right or bottom edge, where the
        // painter clips them; at 1280 wide they are 4 to 323 pixels wide.
        const QRect box(random.bounded(size.width()), random.bounded(size.height()),
                        random.bounded(size.width() / 4) + 4, random.bounded(size.height() / 4) + 4);
        painter.fillRect(box, QColor::fromRgb(random.generate() | 0xff000000u));
    }
    return image;
}

QStringList linkedPhotoPaths(const QTemporaryDir& folder, const QString& photo, const QString& prefix,
                             int count) {
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        const QString path = folder.filePath(QStringLiteral("%1-%2.jpg").arg(prefix).arg(i));
        // A link left by an earlier call with the same prefix is reused.
        if (!QFile::exists(path)) QFile::link(photo, path);
        paths << path;
    }
    return paths;
}

}  // namespace kybench
