#pragma once

namespace KYVideoEngine::Core {

// One stretch of a source's sound on the outermost timeline, as a
// composition collects them for the root's video audio.
struct AudioSegment {
    // Seconds of the outermost timeline.
    double mInPoint = 0.0;
    double mOutPoint = 0.0;
    // In point minus the layer's start on the outermost timeline: the time
    // inside the layer where the segment begins.
    double mOffset = 0.0;
    // Seconds inside the source; -1 when there is none.
    double mClipStart = -1.0;
    double mClipEnd = -1.0;
    bool mLoop = false;
    float mVolume = 1.0f;

    AudioSegment(double inPoint, double outPoint, double offset)
        : mInPoint(inPoint), mOutPoint(outPoint), mOffset(offset) {}

    // Every field equal, the numbers within 1e-6.
    bool operator==(const AudioSegment& other) const;
    bool operator!=(const AudioSegment& other) const { return !(*this == other); }
};

}  // namespace KYVideoEngine::Core
