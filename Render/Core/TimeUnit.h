#pragma once

#include <concepts>
#include <cstdint>

extern "C" {
#include <libavutil/rational.h>
}

#include "Render/Core/TimeFunctions.h"

namespace KYVideoEngine::Core {

// The engine's time value: one instant held both as seconds and as a frame
// index at a rate. A setter stores what it is given unchanged and derives the
// other half from it (seconds to frame by secondsToFrame, rounding down).
// Conversions work on 32-bit frame numbers: seconds from a frame use the
// frame's low 32 bits, except in setFrame.
class TimeUnit {
public:
    static constexpr double kDefaultRate = 6000.0;

    TimeUnit() = default;
    TimeUnit(int64_t frame, double rate);
    TimeUnit(double seconds, double rate);
    // Lets plain int literals pick the frame form instead of being ambiguous.
    template <std::integral Integer>
    TimeUnit(Integer frame, double rate) : TimeUnit(static_cast<int64_t>(frame), rate) {}
    // frame = num, rate = den, seconds = num / den (a codec time base, say).
    explicit TimeUnit(AVRational rational);

    // {low 32 bits of the frame, the rate truncated toward zero}.
    AVRational toRational() const;

    // Seconds become the full 64-bit frame divided by the rate.
    void setFrame(int64_t frame, double rate);
    // Keeps the rate; returns the new frame.
    int64_t setSeconds(double seconds);

    // The stored frame, or the frame of the seconds rounded up; the value
    // itself never changes.
    int64_t frame(bool roundUp = false) const;
    int64_t frameAtRate(double otherRate) const;
    double rate() const { return mRate; }
    double seconds() const { return mSeconds; }
    bool isZero() const { return mFrame == 0 || mRate == 0.0; }

    // Arithmetic works on seconds; the left operand's rate stays and the
    // frame is derived again from the result.
    TimeUnit& operator+=(const TimeUnit& other);
    TimeUnit& operator-=(const TimeUnit& other);
    TimeUnit operator+(const TimeUnit& other) const;
    TimeUnit operator-(const TimeUnit& other) const;

private:
    int64_t mFrame = 0;
    double mRate = kDefaultRate;
    double mSeconds = 0.0;
};

}  // namespace KYVideoEngine::Core
