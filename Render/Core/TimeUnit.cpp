/*
 * Keeps the two halves of a time in step: given seconds, the code derives the frame, and given a
 * frame, the seconds. Addition and subtraction combine the seconds and derive the frame afresh, so
 * operands with different rates can be mixed.
 */
#include "Render/Core/TimeUnit.h"

namespace KYVideoEngine::Core {

TimeUnit::TimeUnit(int64_t frame, double rate)
    : mFrame(frame), mRate(rate), mSeconds(frameToSeconds(static_cast<int32_t>(frame), rate)) {}

TimeUnit::TimeUnit(double seconds, double rate)
    : mFrame(secondsToFrame(seconds, rate)), mRate(rate), mSeconds(seconds) {}

// Both parts are cast to double before dividing, so {1, 4} gives 0.25 seconds rather than an
// integer quotient of 0.
TimeUnit::TimeUnit(AVRational rational)
    : mFrame(rational.num),
      mRate(rational.den),
      mSeconds(static_cast<double>(rational.num) / static_cast<double>(rational.den)) {}

AVRational TimeUnit::toRational() const {
    AVRational rational;
    rational.num = static_cast<int32_t>(mFrame);
    rational.den = saturateToInt32(mRate);
    return rational;
}

void TimeUnit::setFrame(int64_t frame, double rate) {
    mFrame = frame;
    mRate = rate;
    mSeconds = static_cast<double>(frame) / rate;
}

int64_t TimeUnit::setSeconds(double seconds) {
    mSeconds = seconds;
    mFrame = secondsToFrame(seconds, mRate);
    return mFrame;
}

int64_t TimeUnit::frame(bool roundUp) const {
    // Rounding up starts again from the seconds, as the stored frame has lost the fraction: 0.05 s
    // at rate 30 is frame 1.5, stored as 1 and returned here as 2.
    return roundUp ? secondsToFrame(mSeconds, mRate, true) : mFrame;
}

int64_t TimeUnit::frameAtRate(double otherRate) const {
    return secondsToFrame(mSeconds, otherRate);
}

TimeUnit& TimeUnit::operator+=(const TimeUnit& other) {
    setSeconds(mSeconds + other.mSeconds);
    return *this;
}

TimeUnit& TimeUnit::operator-=(const TimeUnit& other) {
    setSeconds(mSeconds - other.mSeconds);
    return *this;
}

TimeUnit TimeUnit::operator+(const TimeUnit& other) const {
    return TimeUnit(mSeconds + other.mSeconds, mRate);
}

TimeUnit TimeUnit::operator-(const TimeUnit& other) const {
    return TimeUnit(mSeconds - other.mSeconds, mRate);
}

}  // namespace KYVideoEngine::Core
