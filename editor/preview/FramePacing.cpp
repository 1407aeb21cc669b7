#include "editor/preview/FramePacing.h"

#include <cmath>
#include <limits>

namespace KYZUVideoEngine::Cutbench {

namespace {

// How far ahead of the sound the next frame may be drawn, in frames. Less
// than a whole frame, so that the picture is no more than a frame ahead
// once it shows; more than nothing, so that a tick a little early still
// draws the next frame.
constexpr double kMostAhead = 0.75;

int frameAt(double position) {
    if (!(position > 0)) return 0;
    const double whole = std::floor(position);
    return whole >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                    : static_cast<int>(whole);
}

}  // namespace

int paceFrame(int shown, double position) {
    if (shown < 0) return frameAt(position);
    if (shown == std::numeric_limits<int>::max()) return -1;
    const int next = shown + 1;
    if (position < next - kMostAhead) return -1;
    if (position < next + 1) return next;
    return frameAt(position);
}

}  // namespace KYZUVideoEngine::Cutbench
