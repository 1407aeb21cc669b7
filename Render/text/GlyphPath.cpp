/*
 * Stores an outline as two parallel streams, verbs and flat coordinates, and moves and measures
 * it. The drawing calls append to both streams, translate and transformed change only the
 * coordinates, and boundingBox walks the verbs to know how many numbers each one consumes. Curve
 * extremes are solved per axis, so the box follows the curve itself.
 */
#include "Render/text/GlyphPath.h"

#include <algorithm>
#include <cmath>

namespace KYVideoEngine::Core {
namespace {

// Running range along one axis. The flag tells an untouched range from one holding 0, so the first
// value replaces the initial zeros instead of being merged with them.
struct Extent {
    double lo = 0.0;
    double hi = 0.0;
    bool any = false;

    void include(double v) {
        if (!any) {
            lo = hi = v;
            any = true;
        } else {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    }
};

// Includes the inner extremes of a quadratic piece along one axis.
void includeQuadExtreme(Extent& e, double p0, double p1, double p2) {
    const double d = p0 - 2.0 * p1 + p2;
    // A constant derivative means no turning point on this axis; the end points, which boundingBox
    // includes, already bound the piece.
    if (d == 0.0) return;
    // For 0, 10, 0: d = -20 and t = 0.5, which gives 5, half the control point's 10.
    const double t = (p0 - p1) / d;
    if (t > 0.0 && t < 1.0) {
        const double u = 1.0 - t;
        e.include(u * u * p0 + 2.0 * u * t * p1 + t * t * p2);
    }
}

double cubicAt(double p0, double p1, double p2, double p3, double t) {
    const double u = 1.0 - t;
    return u * u * u * p0 + 3.0 * u * u * t * p1 + 3.0 * u * t * t * p2 + t * t * t * p3;
}

// Includes the inner extremes of a cubic piece along one axis: the roots of
// its derivative a t^2 + b t + c inside (0, 1).
void includeCubicExtremes(Extent& e, double p0, double p1, double p2, double p3) {
    // The derivative's common factor 3 is divided out of all three coefficients, which leaves the
    // roots unchanged.
    const double a = -p0 + 3.0 * p1 - 3.0 * p2 + p3;
    const double b = 2.0 * (p0 - 2.0 * p1 + p2);
    const double c = p1 - p0;
    auto consider = [&](double t) {
        if (t > 0.0 && t < 1.0) e.include(cubicAt(p0, p1, p2, p3, t));
    };
    // With a vanishing square term the derivative is linear; the quadratic formula below would
    // divide by almost zero.
    if (std::fabs(a) < 1e-12) {
        if (b != 0.0) consider(-c / b);
        return;
    }
    const double disc = b * b - 4.0 * a * c;
    if (disc < 0.0) return;
    const double root = std::sqrt(disc);
    consider((-b + root) / (2.0 * a));
    consider((-b - root) / (2.0 * a));
}

}  // namespace

void GlyphPath::addPoint(double x, double y) {
    mCoordinates.push_back(x);
    mCoordinates.push_back(y);
}

void GlyphPath::moveTo(double x, double y) {
    mVerbs.push_back(MoveTo);
    addPoint(x, y);
}

void GlyphPath::lineTo(double x, double y) {
    mVerbs.push_back(LineTo);
    addPoint(x, y);
}

void GlyphPath::quadTo(double cx, double cy, double x, double y) {
    mVerbs.push_back(QuadTo);
    addPoint(cx, cy);
    addPoint(x, y);
}

void GlyphPath::cubicTo(double c1x, double c1y, double c2x, double c2y, double x, double y) {
    mVerbs.push_back(CubicTo);
    addPoint(c1x, c1y);
    addPoint(c2x, c2y);
    addPoint(x, y);
}

void GlyphPath::close() {
    // A repeated close adds nothing, and an empty path stays empty.
    if (!mVerbs.empty() && mVerbs.back() != Close) mVerbs.push_back(Close);
}

void GlyphPath::clear() {
    mVerbs.clear();
    mCoordinates.clear();
}

void GlyphPath::translate(double dx, double dy) {
    for (size_t i = 0; i + 1 < mCoordinates.size(); i += 2) {
        mCoordinates[i] += dx;
        mCoordinates[i + 1] += dy;
    }
}

GlyphPath GlyphPath::transformed(const Affine& m) const {
    // The copy supplies the verbs and the coordinate count; an affine map keeps each piece's kind,
    // so only the points need rewriting.
    GlyphPath out(*this);
    for (size_t i = 0; i + 1 < out.mCoordinates.size(); i += 2) {
        const double x = mCoordinates[i];
        const double y = mCoordinates[i + 1];
        out.mCoordinates[i] = m.a() * x + m.c() * y + m.tx();
        out.mCoordinates[i + 1] = m.b() * x + m.d() * y + m.ty();
    }
    return out;
}

GlyphBox GlyphPath::boundingBox() const {
    Extent ex, ey;
    const double* p = mCoordinates.data();
    // A curve's start point is not stored with its verb, so it is carried over from the previous
    // piece.
    double cx = 0.0, cy = 0.0;  // the current point
    for (const Verb verb : mVerbs) {
        switch (verb) {
            case MoveTo:
            case LineTo:
                cx = p[0], cy = p[1];
                ex.include(cx), ey.include(cy);
                p += 2;
                break;
            case QuadTo:
                includeQuadExtreme(ex, cx, p[0], p[2]);
                includeQuadExtreme(ey, cy, p[1], p[3]);
                cx = p[2], cy = p[3];
                ex.include(cx), ey.include(cy);
                p += 4;
                break;
            case CubicTo:
                includeCubicExtremes(ex, cx, p[0], p[2], p[4]);
                includeCubicExtremes(ey, cy, p[1], p[3], p[5]);
                cx = p[4], cy = p[5];
                ex.include(cx), ey.include(cy);
                p += 6;
                break;
            case Close:
                break;
        }
    }
    if (!ex.any) return {};
    return {ex.lo, ey.lo, ex.hi, ey.hi};
}

}  // namespace KYVideoEngine::Core
