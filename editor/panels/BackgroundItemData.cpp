/*
 * Loads a picture within a size limit and derives its backdrop from that reduced copy, not from
 * the file.
 */
#include "editor/panels/BackgroundItemData.h"

#include "editor/helper/PixmapUtilities.h"
#include "editor/helper/StillReader.h"

namespace KYZUVideoEngine::Cutbench {

namespace {

constexpr QSize kLargest(308, 160);
constexpr int kBlurRadius = 32;
constexpr int kCornerRadius = 16;

}  // namespace

BackgroundItemData::BackgroundItemData(const QString& imagePath, const QString& caption)
    : imagePath(imagePath), caption(caption) {
    if (imagePath.isEmpty()) return;
    image = QPixmap::fromImage(readStillWithin(imagePath, kLargest));
    // Blur first, then rounding, so the corners stay sharp; a failed read leaves the backdrop
    // null.
    if (!image.isNull()) backdrop = roundedPixmap(blurredPixmap(image.copy(), kBlurRadius), kCornerRadius);
}

}  // namespace KYZUVideoEngine::Cutbench
