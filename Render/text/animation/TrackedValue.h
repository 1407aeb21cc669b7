#pragma once

#include <cstdint>

#include "Render/text/animation/SampleTrack.h"

namespace KYVideoEngine::Core {

// A sample track with the value last taken from it. The updates report
// whether the value changed; an empty track keeps its value.
template <typename T>
class TrackedValue {
public:
    explicit TrackedValue(const T& initial) : current(initial) {}

    SampleTrack<T> track;
    T current;

    bool multiSample() const { return track.size() > 1; }

    // The first sample becomes the current value (nothing for an empty track).
    void takeFirst() {
        if (!track.empty()) current = track.samples.front();
    }
    bool update(int64_t frame) { return !track.empty() && assignIfChanged(current, track.atFrame(frame)); }
    bool update(double position) {
        return !track.empty() && assignIfChanged(current, track.atPosition(position));
    }
    // The fractional form without blending: the sample of the truncated frame.
    bool updateUnblended(double position) {
        return !track.empty() && assignIfChanged(current, track.atTruncatedPosition(position));
    }
};

}  // namespace KYVideoEngine::Core
