#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace KYZUVideoEngine::Cutbench {

// A still image file read for a picture of the interface (a tile, a strip,
// a drag thumbnail): the format from the file's content (a still of an
// image name that Qt cannot read, a TIFF or a WebP picture, through
// FFmpeg), its orientation tag applied as the engine applies it, and
// decoded at most longestSide
// pixels on its longer side, so that a 4000 by 3000 photo costs a 512 by
// 384 picture instead of 48 MB. Null when the file is no readable picture.
// The file's own size (oriented) goes to originalSize when it is given.
QImage readStill(const QString& path, int longestSide, QSize* originalSize = nullptr);
// The same, decoded at most box, its aspect kept and never enlarged; a
// picture turned by its orientation tag fits the box as shown.
QImage readStillWithin(const QString& path, const QSize& box);

// The longer side every picture the editor keeps of a file is read at, at
// most.
constexpr int kPictureLongestSide = 512;

}  // namespace KYZUVideoEngine::Cutbench
