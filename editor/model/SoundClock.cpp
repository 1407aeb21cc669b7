#include "editor/model/SoundClock.h"

#include <algorithm>

namespace KYZUVideoEngine::Cutbench {

namespace {

double secondsBetween(SoundClock::TimePoint from, SoundClock::TimePoint to) {
    return std::max(0.0, std::chrono::duration<double>(to - from).count());
}

}  // namespace

uint64_t SoundClock::begin() {
    std::lock_guard<std::mutex> lock(mMutex);
    mRunning = true;
    mTicked = false;
    mTick = Tick();
    return ++mOutput;
}

void SoundClock::end() {
    std::lock_guard<std::mutex> lock(mMutex);
    mRunning = false;
}

void SoundClock::publish(uint64_t output, const Tick& tick, TimePoint at) {
    std::lock_guard<std::mutex> lock(mMutex);
    if (output != mOutput) return;
    // Past the sound's end an output that has played out stands still while
    // its silence runs on: the last tick at which it still played keeps
    // its time.
    if (mTicked && tick.soundEnded && mTick.soundEnded && tick.played <= mTick.played) return;
    mTick = tick;
    mTickAt = at;
    mTicked = true;
}

SoundClock::Reading SoundClock::read(TimePoint now) const {
    std::lock_guard<std::mutex> lock(mMutex);
    Reading reading;
    reading.running = mRunning;
    reading.output = mOutput;
    if (!mTicked) return reading;
    const double since = secondsBetween(mTickAt, now);
    reading.played = mTick.played + (mTick.soundEnded ? since : std::min(since, mTick.queued));
    reading.written = mTick.written;
    return reading;
}

}  // namespace KYZUVideoEngine::Cutbench
