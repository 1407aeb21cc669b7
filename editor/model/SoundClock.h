#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>

namespace KYZUVideoEngine::Cutbench {

// How far the preview's sound has played: the clock the playing picture
// follows. Each start of the sound opens a new output, numbered; after each
// tick the audio thread tells how much of that output's sound has been
// heard, how much it still holds and how much it was given, and a reader
// runs the heard time on at real time from that tick, but never past what
// the output holds (an output that ran dry is silent and still). Once the
// project's sound is through, the heard time runs on without limit: the
// silence after it lasts as long as the picture.
//
// Threads: begin and end are the GUI thread's, publish the audio thread's,
// read any thread's. One mutex guards it, held alone and briefly (the
// render thread reads under the render mutex, the audio thread publishes
// under the engine lock: the same mutex, taken before this one).
class SoundClock {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    // What the audio thread saw after a tick, in seconds of its output.
    struct Tick {
        // Heard: taken by the output and played.
        double played = 0;
        // Taken by the output and not yet played.
        double queued = 0;
        // Given to the output in all: what sound the mix gives next is heard
        // once this much has played.
        double written = 0;
        // The project's sound is through, and nothing of it is left to give.
        bool soundEnded = false;
    };

    // Where the sound stands when asked.
    struct Reading {
        // A sound output runs (from begin to end).
        bool running = false;
        // The number of the output the other values belong to.
        uint64_t output = 0;
        // Seconds of the output's sound heard by now.
        double played = 0;
        // Seconds of sound given to it.
        double written = 0;
    };

    // A new output: nothing heard yet. Returns its number.
    uint64_t begin();
    void end();
    // A tick of the output numbered output at the time at; a tick of an
    // output that is no longer the present one is left out.
    void publish(uint64_t output, const Tick& tick, TimePoint at);
    Reading read(TimePoint now) const;

private:
    // Guards every value below.
    mutable std::mutex mMutex;
    bool mRunning = false;
    uint64_t mOutput = 0;
    bool mTicked = false;
    Tick mTick;
    TimePoint mTickAt{};
};

}  // namespace KYZUVideoEngine::Cutbench
