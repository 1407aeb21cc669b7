/*
 * Loads a picture reduced to at most 308 x 160 and makes a blurred, rounded backdrop from it. With
 * an empty path or a failed read, the backdrop is left as it was default-made.
 */
#include "editor/view/BackgroundItemData.h"

#include <QImageReader>

#include "editor/helper/PixmapUtilities.h"

namespace KYZUVideoEngine::Cutbench {

namespace {

constexpr int kMaxWidth = 308;
constexpr int kMaxHeight = 160;
constexpr int kBlurRadius = 32;
constexpr int kCornerRadius = 16;

QImage readScaled(const QString& path) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    if (stored.isValid()) {
        // The Rotate90 bit is also set for a turn of 270 degrees, so both swap the sides.
        const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
        const QSize shown = turned ? stored.transposed() : stored;
        if (shown.width() > kMaxWidth || shown.height() > kMaxHeight) {
            // Integer scaling can bring a side to 0: 10000 x 10 would become 308 x 0, and
            // expandedTo makes it 308 x 1.
            const QSize fitted = shown.scaled(kMaxWidth, kMaxHeight, Qt::KeepAspectRatio).expandedTo({1, 1});
            // The reader scales before it turns, so the size goes back to the stored orientation.
            // Stored 4000 x 3000 is shown as 3000 x 4000, fits as 120 x 160 and is set as 160 x
            // 120.
            reader.setScaledSize(turned ? fitted.transposed() : fitted);
        }
    }
    return reader.read();
}

}  // namespace

BackgroundItemData::BackgroundItemData(const QString& imagePath, const QString& caption)
    : imagePath(imagePath), caption(caption) {
    if (imagePath.isEmpty()) return;
    image = QPixmap::fromImage(readScaled(imagePath));
    if (!image.isNull()) backdrop = roundedPixmap(blurredPixmap(image.copy(), kBlurRadius), kCornerRadius);
}

}  // namespace KYZUVideoEngine::Cutbench
