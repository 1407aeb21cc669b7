#include "editor/helper/StillReader.h"

#include <algorithm>

#include <QImageReader>

#include "editor/helper/FileTypes.h"
#include "editor/helper/GlobalVideo.h"

namespace KYZUVideoEngine::Cutbench {

namespace {

// A still whose format Qt reads nowhere here (TIFF and WebP, without Qt's
// extra image format plugins), through FFmpeg; null for a file of no image
// name, so that a sound's cover art never stands in for a picture.
QImage decodedElsewhere(const QString& path, const QImageReader& reader) {
    if (reader.error() != QImageReader::UnsupportedFormatError || !isImageFile(path)) return {};
    return GlobalVideo::firstPicture(path);
}

QImage shrunkWithin(const QImage& image, const QSize& box) {
    if (image.width() <= box.width() && image.height() <= box.height()) return image;
    return image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

QImage readStill(const QString& path, int longestSide, QSize* originalSize) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    if (stored.isValid() && longestSide > 0 && std::max(stored.width(), stored.height()) > longestSide) {
        reader.setScaledSize(stored.scaled(longestSide, longestSide, Qt::KeepAspectRatio).expandedTo({1, 1}));
    }
    QImage image = reader.read();
    if (image.isNull()) {
        const QImage whole = decodedElsewhere(path, reader);
        if (originalSize) *originalSize = whole.size();
        return longestSide > 0 ? shrunkWithin(whole, {longestSide, longestSide}) : whole;
    }
    if (originalSize) {
        const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
        const QSize size = stored.isValid() ? stored : image.size();
        *originalSize = turned ? size.transposed() : size;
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
    const QImage image = reader.read();
    return image.isNull() ? shrunkWithin(decodedElsewhere(path, reader), box) : image;
}

}  // namespace KYZUVideoEngine::Cutbench
