#pragma once

#include <memory>
#include <string>

namespace KYVideoEngine::Core {

// Maps animation progress (0 at the start of a keyframe segment, 1 at its
// end) to eased progress. The base class is the linear curve. Curves are
// immutable: one instance may be shared by any number of readers and threads.
// Inputs are never clamped; values outside 0..1 follow the formulas.
class ProgressInterpolator {
public:
    virtual ~ProgressInterpolator();

    virtual float interpolate(float progress) const;
};

// Keyframes store their curve as a number 0..31. Number 32 is the
// path-driven curve that keyframes build themselves.
inline constexpr unsigned kInterpolatorTypeCount = 32;

// A new curve for 0..31, null for any other number.
std::unique_ptr<ProgressInterpolator> createInterpolator(unsigned type);

// The curve's name ("Hold", "Linear", ...), or "" for an unknown number.
std::string interpolatorTypeName(unsigned type);

}  // namespace KYVideoEngine::Core
