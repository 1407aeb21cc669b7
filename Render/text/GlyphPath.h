#pragma once

#include <cstdint>
#include <vector>

#include "Render/Core/Affine.h"
#include "Render/text/GlyphBox.h"

namespace KYVideoEngine::Core {

// The outline of a glyph as closed contours of straight, quadratic and cubic
// pieces, in pixels with y down and the baseline at y = 0 until it is moved.
class GlyphPath {
public:
    enum Verb : uint8_t { MoveTo, LineTo, QuadTo, CubicTo, Close };

    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void quadTo(double cx, double cy, double x, double y);
    void cubicTo(double c1x, double c1y, double c2x, double c2y, double x, double y);
    void close();
    void clear();

    bool isEmpty() const { return mVerbs.empty(); }
    const std::vector<Verb>& verbs() const { return mVerbs; }
    // Two coordinates per point: one point for MoveTo and LineTo, two for
    // QuadTo, three for CubicTo, none for Close.
    const std::vector<double>& coordinates() const { return mCoordinates; }

    void translate(double dx, double dy);
    // Every point through the transform.
    GlyphPath transformed(const Affine& transform) const;
    // The tight box of the curves (not of their control points); all zero
    // for an empty path.
    GlyphBox boundingBox() const;

private:
    void addPoint(double x, double y);

    std::vector<Verb> mVerbs;
    std::vector<double> mCoordinates;
};

}  // namespace KYVideoEngine::Core
