/*
 * Lists the frames to prefetch around a predicted one and gives frames and still images weights on
 * one scale of powers of two, from 1 up to 1 << 20.
 */
#include "Render/Media/PrefetchWindow.h"

#include <cmath>
#include <cstdlib>

namespace KYVideoEngine::Core {
namespace {

struct ModeRange {
    int64_t firstOffset;
    int64_t step;
    int count;
};

bool rangeOf(int32_t playMode, ModeRange& range) {
    switch (playMode) {
        case PrefetchWindow::kForward:
            range = {0, 1, 20};
            return true;
        case PrefetchWindow::kForwardShortJumps:
            range = {-3, 1, 20};
            return true;
        case PrefetchWindow::kForwardLongJumps:
            range = {-3, 1, 10};
            return true;
        case PrefetchWindow::kBackward:
            range = {0, -1, 20};
            return true;
        case PrefetchWindow::kBackwardShortJumps:
            range = {3, -1, 20};
            return true;
        case PrefetchWindow::kBackwardLongJumps:
            range = {3, -1, 10};
            return true;
        default:
            return false;
    }
}

}  // namespace

std::vector<int64_t> PrefetchWindow::frames(int32_t playMode, int64_t predicted) {
    std::vector<int64_t> list;
    ModeRange range{};
    if (!rangeOf(playMode, range)) return list;
    list.reserve(range.count);
    // Backward long jumps from 100 give 103 down to 94. Nothing is clamped, so frames near the
    // start can come out negative.
    for (int i = 0; i < range.count; ++i) list.push_back(predicted + range.firstOffset + range.step * i);
    return list;
}

int64_t PrefetchWindow::weight(int64_t distance) {
    const int64_t d = std::llabs(distance);
    // Halves with each frame of distance: 1048576 at 0, 1 from 20 on.
    return d > 20 ? 1 : int64_t{1} << (20 - d);
}

int64_t PrefetchWindow::stillImageKeepPriority(int32_t width, int32_t height) {
    const double megaPixels = static_cast<double>(width) * static_cast<double>(height) / 1000.0 / 1000.0;
    // 4000 x 3000 is 12 megapixels, so x is 5 and the result 1 << 15. The cap keeps the shift from
    // going negative.
    const double x = std::ceil(megaPixels / 3.0) + 1.0;
    return x > 20.0 ? 1 : int64_t{1} << (20 - static_cast<int>(x));
}

}  // namespace KYVideoEngine::Core
