#pragma once

#include <cstdint>
#include <vector>

namespace KYVideoEngine::Core {

// The frames the decoded-frame cache looks at around the predicted frame for
// each state of the seek predictor, and the weights it gives the media they
// need. Weights are powers of two, so one frame nearer the predicted one
// outweighs all farther ones.
class PrefetchWindow {
public:
    // Play modes (the seek predictor's states).
    static constexpr int32_t kForward = 0;
    static constexpr int32_t kForwardShortJumps = 1;
    static constexpr int32_t kForwardLongJumps = 2;
    static constexpr int32_t kBackward = 3;
    static constexpr int32_t kBackwardShortJumps = 4;
    static constexpr int32_t kBackwardLongJumps = 5;

    // Only the first frames of the list add frames to decode.
    static constexpr int kDecodeAheadFrames = 5;
    // Weight of a medium needed at the predicted frame, and of one needed
    // next to it: media of at least the latter are trimmed, never unloaded.
    static constexpr int64_t kPredictedWeight = int64_t{1} << 20;
    static constexpr int64_t kTrimOnlyPriority = int64_t{1} << 19;
    // Still images whose decoded size is larger are never decoded ahead.
    static constexpr int64_t kMaxPrefetchImageBytes = 52428800;

    // The frames of a play mode in the order they are looked at: mode 0
    // p..p+19, 1 p-3..p+16, 2 p-3..p+6, 3 p..p-19, 4 p+3..p-16, 5 p+3..p-6;
    // none for any other mode.
    static std::vector<int64_t> frames(int32_t playMode, int64_t predicted);
    // 2^(20 - distance). Frames farther than 20 (a current frame left
    // behind by a jump) weigh 1: still needed, but less than any frame of
    // the window.
    static int64_t weight(int64_t distance);
    // The priority a still image of that size needs to keep its decoded
    // frame when room is made: 2^(20 - x) with x = ceil(w * h / 3e6) + 1;
    // 1 (any weight) for images so large that x exceeds 20.
    static int64_t stillImageKeepPriority(int32_t width, int32_t height);
};

}  // namespace KYVideoEngine::Core
