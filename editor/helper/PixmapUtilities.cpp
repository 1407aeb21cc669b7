#include "editor/helper/PixmapUtilities.h"

#include <algorithm>
#include <limits>
#include <vector>

#include <QBitmap>
#include <QGraphicsBlurEffect>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QPainter>

#include "editor/helper/StillReader.h"

namespace KYZUVideoEngine::Cutbench {

namespace {

const QColor kStripBackground(30, 30, 30);

// How long a picture is along a strip of thickness T once scaled to it:
// its own length divided by (its thickness / T) in single precision,
// truncated; 0 for a picture or strip without extent.
int extentAlong(const QImage& image, int thickness, bool stacked) {
    const int ownLength = stacked ? image.height() : image.width();
    const int ownThickness = stacked ? image.width() : image.height();
    if (ownLength <= 0 || ownThickness <= 0 || thickness <= 0) return 0;
    const float extent = float(ownLength) / (float(ownThickness) / float(thickness));
    return extent >= float(std::numeric_limits<int>::max() / 2) ? std::numeric_limits<int>::max() / 2
                                                                : static_cast<int>(extent);
}

}  // namespace

QPixmap roundedPixmap(const QPixmap& pixmap, int radius) {
    if (pixmap.isNull()) return {};
    QBitmap mask(pixmap.size());
    {
        QPainter painter(&mask);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        painter.fillRect(mask.rect(), Qt::white);
        painter.setBrush(QColor(0, 0, 0, 255));
        painter.drawRoundedRect(0, 0, pixmap.width(), pixmap.height(), radius, radius, Qt::AbsoluteSize);
    }
    QPixmap rounded = pixmap.scaled(pixmap.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    rounded.setMask(mask);
    return rounded;
}

QPixmap roundedPixmap(const QImage& image, int radius) {
    return roundedPixmap(QPixmap::fromImage(image), radius);
}

QPixmap blurredPixmap(const QPixmap& pixmap, int radius) {
    if (pixmap.isNull()) return {};
    QGraphicsScene scene;
    auto* item = new QGraphicsPixmapItem(pixmap);
    auto* blur = new QGraphicsBlurEffect();
    blur->setBlurRadius(radius);
    item->setGraphicsEffect(blur);
    scene.addItem(item);
    QPixmap blurred(pixmap.size());
    blurred.fill(Qt::transparent);
    QPainter painter(&blurred);
    scene.render(&painter, QRectF(), QRectF(0, 0, pixmap.width(), pixmap.height()), Qt::KeepAspectRatio);
    return blurred;
}

QPixmap blurredImage(const QImage& image, int radius) {
    return blurredPixmap(QPixmap::fromImage(image), radius);
}

QPixmap imageStrip(const QList<QImage>& images, const QSize& size, int type) {
    QPixmap strip(size);
    if (strip.isNull()) return strip;
    strip.fill(kStripBackground);
    const bool stacked = type == 2;
    const int thickness = stacked ? size.width() : size.height();
    const int length = stacked ? size.height() : size.width();
    // Each picture scaled once to its extent; copies are then plain draws.
    std::vector<QImage> copies;
    for (const QImage& image : images) {
        const int extent = extentAlong(image, thickness, stacked);
        if (extent <= 0 || extent > length + thickness) {
            if (extent > 0) copies.push_back(image);
            continue;
        }
        copies.push_back(image.scaled(stacked ? thickness : extent, stacked ? extent : thickness,
                                      Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    if (copies.empty()) return strip;
    QPainter painter(&strip);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.setBrush(kStripBackground);
    painter.setPen(Qt::NoPen);
    for (qint64 p = 0; p < length;) {
        for (const QImage& copy : copies) {
            if (p >= length) break;
            const int extent = extentAlong(copy, thickness, stacked);
            const QRect target =
                stacked ? QRect(0, int(p), thickness, extent) : QRect(int(p), 0, extent, thickness);
            // A copy past the strip's end is cut there by the pixmap's edge.
            painter.drawImage(target, copy);
            p += extent;
        }
    }
    return strip;
}

QPixmap imageStrip(const QImage& image, const QSize& size, int type) {
    return imageStrip(QList<QImage>{image}, size, type);
}

QPixmap pixmapStrip(const QList<QPixmap>& pixmaps, const QSize& size, int type) {
    QList<QImage> images;
    for (const QPixmap& pixmap : pixmaps) images << pixmap.toImage();
    return imageStrip(images, size, type);
}

QPixmap pixmapStrip(const QPixmap& pixmap, const QSize& size, int type) {
    return pixmapStrip(QList<QPixmap>{pixmap}, size, type);
}

QPixmap pixmapStripFromFiles(const QStringList& paths, const QSize& size, int type) {
    const int thickness = type == 2 ? size.width() : size.height();
    QList<QImage> images;
    for (const QString& path : paths) images << readStill(path, std::max(kPictureLongestSide, thickness));
    return imageStrip(images, size, type);
}

QPixmap pixmapStripFromFiles(const QString& path, const QSize& size, int type) {
    return pixmapStripFromFiles(QStringList{path}, size, type);
}

}  // namespace KYZUVideoEngine::Cutbench
