#include "Render/Edit/keyframes/PathValueInterpolator.h"

#include <algorithm>
#include <cmath>

#include "Render/Shape/Line.h"
#include "Render/Shape/Path.h"

namespace KYEdit {

using KYVideoEngine::Core::Line;
using KYVideoEngine::Core::Vec2;

namespace {

// Chords a curved segment is searched along for x, as the keyframe curves
// have always been sampled.
constexpr int kCurveSamples = 200;
// Halvings of the chord that holds x: far below a float's resolution of t.
constexpr int kRefinements = 24;

bool spans(float a, float b, float x) {
    return std::min(a, b) <= x && x <= std::max(a, b);
}

// The parameter in lo..hi (whose points lie on either side of x) at which
// the segment reaches x.
float refine(const Line& segment, float x, float lo, float hi) {
    const bool rising = segment.pointAt(lo).x() <= segment.pointAt(hi).x();
    for (int i = 0; i < kRefinements; ++i) {
        const float mid = 0.5f * (lo + hi);
        if ((segment.pointAt(mid).x() < x) == rising) {
            lo = mid;
        } else {
            hi = mid;
        }
    }
    return 0.5f * (lo + hi);
}

// The height of the first segment that spans x. The segments' own parameter
// search eases within its run, which would bend a straight curve, so the
// height is taken from the geometry.
bool heightAt(const KYVideoEngine::Core::Path& curve, float x, float* y) {
    for (const Line* segment : curve.segments()) {
        if (!segment->isCurve()) {
            const Vec2 a = segment->startPoint();
            const Vec2 b = segment->endPoint();
            if (!spans(a.x(), b.x(), x)) continue;
            const float t = b.x() == a.x() ? 0.0f : (x - a.x()) / (b.x() - a.x());
            *y = a.y() + (b.y() - a.y()) * t;
            return true;
        }
        Vec2 previous = segment->pointAt(0.0f);
        for (int i = 1; i <= kCurveSamples; ++i) {
            const float t = static_cast<float>(i) / kCurveSamples;
            const Vec2 point = segment->pointAt(t);
            if (spans(previous.x(), point.x(), x)) {
                const float lo = static_cast<float>(i - 1) / kCurveSamples;
                *y = segment->pointAt(previous.x() == point.x() ? lo : refine(*segment, x, lo, t)).y();
                return true;
            }
            previous = point;
        }
    }
    return false;
}

}  // namespace

PathValueInterpolator::PathValueInterpolator(const KYVideoEngine::Core::Path& curve)
    : mCurve(curve.clone()), mStart(mCurve->startPoint()), mEnd(mCurve->lastPoint()) {}

PathValueInterpolator::PathValueInterpolator(const PathValueInterpolator& other)
    : KYVideoEngine::Core::ProgressInterpolator(other),
      mCurve(other.mCurve->clone()),
      mStart(mCurve->startPoint()),
      mEnd(mCurve->lastPoint()) {}

PathValueInterpolator::~PathValueInterpolator() = default;

float PathValueInterpolator::interpolate(float progress) const {
    const float rise = mEnd.y() - mStart.y();
    // A curve that ends where it starts has no rise to measure against.
    if (std::fabs(rise) <= 1e-6f) return progress;
    const float x = mStart.x() * (1.0f - progress) + mEnd.x() * progress;
    float y = 0.0f;
    if (!heightAt(*mCurve, x, &y)) return 0.0f;
    return (y - mStart.y()) / rise;
}

}  // namespace KYEdit
