#pragma once

#include <vector>

#include "Render/Shape/Line.h"

namespace KYVideoEngine::Core {

// A quadratic (3 control points, type 2) or cubic (4 points, type 3) curve
// segment. Every constructor and every geometric edit rebuilds the caches at
// once (derivative lists, bounds, length), so a curve is always clean.
//
// What one Vec2 appended by intersections means depends on the pair:
//   straight x straight: the crossing point (x, y)
//   straight x curve: (t on the curve, fraction along the straight segment)
//   curve x straight: (t on this curve, fraction from the other's point 0 to 1)
//   curve x curve: (t on this curve, t on the other)
//   curve x none: (t of the earlier piece, t of the later piece) on this curve
class Bezier : public Line {
public:
    Bezier(float x0, float y0, float cx, float cy, float x1, float y1);
    Bezier(float x0, float y0, float c1x, float c1y, float c2x, float c2y, float x1, float y1);
    Bezier(const Vec2& p0, const Vec2& c, const Vec2& p1);
    Bezier(const Vec2& p0, const Vec2& c1, const Vec2& c2, const Vec2& p1);
    // Three points make a quadratic, four a cubic. Any other count gives a
    // cubic of no length at the first point (or the origin) and a log line.
    explicit Bezier(const std::vector<Vec2>& pts);
    ~Bezier() override;

    void rebuildCache() override;
    Rect bounds() override;
    Vec2 pointAt(float t) const override;
    Vec2 point(int i) const override;
    // From the control points alone: the sub-range is back to 0..1.
    Line* clone() override;
    bool hitTest(const Vec2& p, float* t, float tolerance) override;
    Vec2 nearestPoint(const Vec2& p, float* t, float* distance) override;
    // Not a number where the derivative is zero.
    Vec2 normalAt(float t) const override;
    bool boundsOverlap(Line* other) override;
    float length() override;
    LinePair split(float t) override;
    void transform(const Affine& m) override;
    void translate(const Vec2& d) override;
    void rotate(const Vec2& pivot, float degrees) override;
    void scale(float s) override;
    float tForX(float x, int samples) override;
    void intersections(Line* other, std::vector<Vec2>* out) override;
    bool isCurve() const override;

    // The curve at t = i / steps for i = 0..steps, cached per step count
    // (fewer than one step counts as one). Valid until the next call with
    // another count or the next geometric edit.
    const std::vector<Vec2>& sampledPoints(int steps);
    Vec2 derivative(float t) const;
    // The control points of the successive derivatives (n, n - 1, ... 1 points).
    const std::vector<std::vector<Vec2>>& derivativeLists() const { return mDerivatives; }
    // The de Casteljau points at t: 6 for a quadratic, 10 for a cubic.
    void hull(float t, std::vector<Vec2>* out) const;
    // Parameters in 0..1 where x and where y have an extremum; values, when
    // given, gets both lists merged, ascending, each value once.
    void extrema(std::vector<float>& xRoots, std::vector<float>& yRoots, std::vector<float>* values) const;
    // (min, max) of one coordinate (0 x, 1 y) over the listed parameters,
    // to which 0 and 1 are added when missing.
    Vec2 axisMinMax(int axis, std::vector<float>* ts) const;
    bool isSimple() const;
    // Cuts the curve into simple pieces (owned by the caller); out is cleared.
    // A curve that cannot be cut finely enough ends early with what it has.
    void reduce(std::vector<Line*>* out);
    void lineIntersections(const Vec2& a, const Vec2& b, std::vector<Vec2>* out);
    static void curveIntersections(const std::vector<Line*>& a, const std::vector<Line*>& b,
                                   std::vector<Vec2>* out);
    void selfIntersections(std::vector<Vec2>* out);

    // A quadratic from start to end through `through` at t (new, caller-owned).
    static Bezier* quadraticThroughPoints(const Vec2& start, const Vec2& through, const Vec2& end, float t);
    // A cubic from start to end through `through` at t, with its tangent there
    // parallel to the chord (new, caller-owned).
    static Bezier* cubicThroughPoints(const Vec2& start, const Vec2& through, const Vec2& end, float t);
    static void constructionPoints(int n, Vec2 start, Vec2 through, Vec2 end, Vec2* a, Vec2* b, Vec2* c,
                                   float t);
    // The same quadratic as a cubic (new, caller-owned); null for a cubic,
    // which has no higher degree here.
    Bezier* elevateDegree() const;
    bool isClockwise() const;
    void findInflections(std::vector<float>* out) const;

private:
    void setControlPoints(std::vector<Vec2> pts);
    void clearSamples();

    std::vector<std::vector<Vec2>> mDerivatives;
    std::vector<Vec2> mSamples;
    int mSampleSteps = -1;
};

}  // namespace KYVideoEngine::Core
