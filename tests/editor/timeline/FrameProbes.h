#pragma once

#include <vector>

#include <QColor>
#include <QImage>
#include <QRectF>

#include "tests/support/FFTestDecoder.h"

namespace kytest {

// A blue still's colour, or the black around it, after the preview's or
// the encoder's rounding.
inline bool isBlue(const QColor& c) {
    return c.blue() > 200 && c.red() < 60 && c.green() < 60;
}
inline bool isBlack(const QColor& c) {
    return c.blue() < 40 && c.red() < 40 && c.green() < 40;
}

// The colour at a point given as parts of the picture's width and height.
inline QColor at(const QImage& picture, double x, double y) {
    return picture.pixelColor(static_cast<int>(x * (picture.width() - 1)),
                              static_cast<int>(y * (picture.height() - 1)));
}
inline QColor at(const FFTestDecoder::Picture& picture, double x, double y) {
    const uint8_t* p =
        picture.pixel(static_cast<int>(x * (picture.width - 1)), static_cast<int>(y * (picture.height - 1)));
    return QColor(p[0], p[1], p[2]);
}

// Points on both sides of each edge of a box (parts of the picture), 4 %
// of the picture in from it and out of it; the points out of the picture
// are left out.
struct Probe {
    double x;
    double y;
    bool inside;
};
inline std::vector<Probe> probesAround(const QRectF& box) {
    const double d = 0.04;
    const double cx = box.center().x();
    const double cy = box.center().y();
    std::vector<Probe> probes = {{cx, cy, true},
                                 {box.left() + d, cy, true},
                                 {box.right() - d, cy, true},
                                 {cx, box.top() + d, true},
                                 {cx, box.bottom() - d, true},
                                 {box.left() + d, box.top() + d, true},
                                 {box.right() - d, box.bottom() - d, true}};
    for (const Probe& out : {Probe{box.left() - d, cy, false}, Probe{box.right() + d, cy, false},
                             Probe{cx, box.top() - d, false}, Probe{cx, box.bottom() + d, false}}) {
        if (out.x >= 0 && out.x <= 1 && out.y >= 0 && out.y <= 1) probes.push_back(out);
    }
    return probes;
}

// A box in project pixels as parts of the canvas.
inline QRectF partsOf(const QRectF& box, const QSizeF& canvas) {
    return QRectF(box.x() / canvas.width(), box.y() / canvas.height(), box.width() / canvas.width(),
                  box.height() / canvas.height());
}

}  // namespace kytest
