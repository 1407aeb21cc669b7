#pragma once

#include <memory>

#include "Render/Core/ProgressInterpolator.h"
#include "Render/Core/Vec2.h"

namespace KYVideoEngine::Core {
class Path;
}

namespace KYEdit {

// The easing of a path keyframe: a value-over-time curve drawn by the host.
// Time progress t walks the straight line from the curve's first point to its
// last; the eased progress is the curve's height there, as a share of the
// rise from the first point's height to the last point's (unclamped, so a
// curve that overshoots gives more than 1). The height is the curve's own:
// a straight segment is read along its line and a curved one where its x
// meets t's, so a straight curve eases linearly. Where no segment spans the
// x of t the result is 0; a curve that does not rise at all eases linearly.
// Immutable once built, like every easing curve.
class PathValueInterpolator : public KYVideoEngine::Core::ProgressInterpolator {
public:
    // Keeps a copy of curve; the caller keeps its own.
    explicit PathValueInterpolator(const KYVideoEngine::Core::Path& curve);
    PathValueInterpolator(const PathValueInterpolator& other);
    PathValueInterpolator& operator=(const PathValueInterpolator&) = delete;
    ~PathValueInterpolator() override;

    float interpolate(float progress) const override;

    const KYVideoEngine::Core::Path& curve() const { return *mCurve; }

private:
    std::unique_ptr<KYVideoEngine::Core::Path> mCurve;
    KYVideoEngine::Core::Vec2 mStart;
    KYVideoEngine::Core::Vec2 mEnd;
};

}  // namespace KYEdit
