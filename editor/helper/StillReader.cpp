#include "editor/helper/StillReader.h"

#include <algorithm>

#include <QImageReader>

namespace KYZUVideoEngine::Cutbench {

QImage readStill(const QString& path, int longestSide, QSize* originalSize) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    if (stored.isValid() && longestSide > 0 && std::max(stored.width(), stored.height()) > longestSide) {
        reader.setScaledSize(stored.scaled(longestSide, longestSide, Qt::KeepAspectRatio).expandedTo({1, 1}));
    }
    QImage image = reader.read();
    if (originalSize) {
        const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
        const QSize size = stored.isValid() ? stored : image.size();
        *originalSize = image.isNull() ? QSize() : turned ? size.transposed() : size;
    }
    return image;
}

QImage readStillWithin(const QString& path, const QSize& box) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    if (stored.isValid()) {
        const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
        const QSize shown = turned ? stored.transposed() : stored;
        if (shown.width() > box.width() || shown.height() > box.height()) {
            const QSize fitted = shown.scaled(box, Qt::KeepAspectRatio).expandedTo({1, 1});
            reader.setScaledSize(turned ? fitted.transposed() : fitted);
        }
    }
    return reader.read();
}

}  // namespace KYZUVideoEngine::Cutbench
