#pragma once

#include <QImage>
#include <QList>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringList>

namespace KYZUVideoEngine::Cutbench {

// The picture operations behind the editor's look: rounded tile
// thumbnails, blurred tile backgrounds and the strips of repeated pictures
// inside timeline clips and drag thumbnails. Each returns a new pixmap and
// paints with QPainter, so they run on the GUI thread.

// The picture with the corners outside a rounded rectangle of that radius
// made transparent; radius 0 keeps every pixel. Null in, null out.
QPixmap roundedPixmap(const QPixmap& pixmap, int radius);
QPixmap roundedPixmap(const QImage& image, int radius);

// The picture blurred with the radius through Qt's blur effect, at its own
// size; the blur takes in the transparent surroundings, so the edges fade.
// Null in, null out.
QPixmap blurredPixmap(const QPixmap& pixmap, int radius);
QPixmap blurredImage(const QImage& image, int radius);

// A strip of exactly size: the pictures repeated in list order, each scaled
// to the strip's thickness with its aspect ratio kept (to whole pixels),
// side by side from the left for type 1 (any type but 2), stacked from the
// top for type 2; the last copy is cut at the strip's end. The strip is
// filled with rgb(30, 30, 30) first, which is all it shows when no picture
// has an extent (an empty list, a null picture).
QPixmap imageStrip(const QList<QImage>& images, const QSize& size, int type);
QPixmap imageStrip(const QImage& image, const QSize& size, int type);
QPixmap pixmapStrip(const QList<QPixmap>& pixmaps, const QSize& size, int type);
QPixmap pixmapStrip(const QPixmap& pixmap, const QSize& size, int type);
// The files are read as stills at most 512 pixels on their longer side (or
// the strip's thickness when that is more).
QPixmap pixmapStripFromFiles(const QStringList& paths, const QSize& size, int type);
QPixmap pixmapStripFromFiles(const QString& path, const QSize& size, int type);

}  // namespace KYZUVideoEngine::Cutbench
