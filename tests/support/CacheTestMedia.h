#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "Render/Media/VideoSequenceData.h"
#include "tests/support/FileBytes.h"

namespace kytest {

// A sequence of the blue 2 s clip, then the green 3 s clip (fixtures).
KYVideoEngine::Core::VideoSequenceData blueThenGreen();

// How long the cache stress tests play: KY_CACHE_THREADS_SECONDS, else
// longer under ThreadSanitizer, whose slow threads need it to meet races.
double stressSeconds();

// Plays random frames for the time given, adding and removing sources in
// between as a user editing the timeline would; everyFrame(frames) follows
// each frame. Playback needs addRandomSource(), removeRandomSource(),
// playFrame(), sourceCount() and pick(low, high). Returns the frames
// played; stops early on a fatal failure, which the caller checks.
template <class Playback, class EveryFrame>
int playWhileSourcesComeAndGo(Playback& playback, double seconds, EveryFrame everyFrame) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int frames = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        const int action = playback.pick(0, 99);
        if (action < 8 && playback.sourceCount() < 8) {
            playback.addRandomSource();
        } else if (action < 14 && playback.sourceCount() > 1) {
            playback.removeRandomSource();
        }
        playback.playFrame();
        if (::testing::Test::HasFatalFailure()) return frames;
        everyFrame(++frames);
    }
    return frames;
}

}  // namespace kytest
