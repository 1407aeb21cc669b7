#include "Render/Edit/PathValueInterpolator.h"

#include <cmath>

#include "Render/Shape/Path.h"

namespace KYEdit {

namespace {

// The precision of the x-to-parameter search along a curved segment.
constexpr int kCurveSamples = 200;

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
    if (!mCurve->yAtX(x, &y, kCurveSamples)) return 0.0f;
    return (y - mStart.y()) / rise;
}

}  // namespace KYEdit
