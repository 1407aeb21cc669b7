#pragma once

#include <chrono>
#include <cstdint>
#include <list>

namespace KYEdit {

// Watches the frames at which the host draws and guesses how it moves
// through the timeline, to steer the decoded-frame cache's read-ahead. A
// wrong guess costs time, never correctness.
//
// Modes: 0 steady forward (recent steps all equal +frame duration), 1
// forward in small steps, 2 forward in large steps, 3 steady backward, 4
// backward in small steps, 5 backward in large steps, 7 no prediction.
// The frame duration is in milliseconds (40 at 25 fps) but is compared
// with frame steps: ordinary playback (steps of 1) therefore reads as mode
// 1, and mode 0 needs steps of 40 frames. The cache relies on these modes.
// A frame rate that is not positive never predicts (mode 7).
//
// Used from the drawing thread only; no lock.
class KYTimeSeekPredictor {
public:
    static constexpr int kModeNone = 7;

    KYTimeSeekPredictor(float fps, uint64_t frames, bool perElapsedTime);

    void setFrames(uint64_t frames) { mFrames = frames; }
    uint64_t frames() const { return mFrames; }
    // Records a draw of the frame, keeping at most ceil(fps) earlier ones.
    void addSample(uint64_t frame);
    // The predicted mode and next frame; asked twice without a new sample,
    // the stored prediction again.
    void predict(int* mode, uint64_t* frame);

    // Drops the oldest samples until at most n remain; the count left.
    size_t trim(uint64_t n);
    size_t sampleCount() const { return mSamples.size(); }
    int64_t frameDuration() const { return mFrameDuration; }
    // ms / 1000 * fps, to the nearest integer.
    static int64_t msToFrames(int64_t milliseconds, double fps);

private:
    using Clock = std::chrono::steady_clock;

    struct TimeSample {
        TimeSample(uint64_t frame, const KYTimeSeekPredictor* owner);
        void computeDelta(const TimeSample& previous);
        void predictStep(uint64_t* out) const;
        void predictNext(uint64_t* out) const;

        bool mFirst = false;
        // Signed: a step backward is negative.
        int64_t mDelta = 0;
        uint64_t mFrame;
        Clock::time_point mTime;
        int64_t mElapsed = 0;
        double mRate = 0.0;
        const KYTimeSeekPredictor* mOwner;
    };

    bool steadyTest(int& mode, uint64_t& frame) const;
    bool paceTest(int& mode, uint64_t& frame) const;

    bool mDirty = true;
    bool mPerElapsedTime;
    float mFps;
    uint64_t mFrames;
    int64_t mFrameDuration = 0;
    bool mUsable;
    std::list<TimeSample> mSamples;
    uint64_t mLastFrame = 0;
    int mLastMode = kModeNone;
};

}  // namespace KYEdit
