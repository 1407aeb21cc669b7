#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "bench/support/RawGLFrame.h"

namespace KYEdit {
class KYZUEditManager;
class KYZUMediaTrack;
}  // namespace KYEdit

namespace kybench {

// The chain benchmarks' stage: a 1920x1080 project at 25 fps without sound,
// one full-frame media track over a host texture into which the moving
// picture is uploaded before every frame (the peers read the same frames
// from ChainPeerFrames), so every frame's chain works on a new picture.
class ChainBenchProject {
public:
    static constexpr int kWidth = 1920;
    static constexpr int kHeight = 1080;

    ChainBenchProject();
    ~ChainBenchProject();
    ChainBenchProject(const ChainBenchProject&) = delete;
    ChainBenchProject& operator=(const ChainBenchProject&) = delete;

    KYEdit::KYZUEditManager& manager() { return *mManager; }
    // The track the effects go on; null when it could not be made.
    KYEdit::KYZUMediaTrack* track() { return mTrack; }

    // Each iteration one frame: a new picture uploaded, the frame drawn and
    // finished; the iteration's wall time is the manual time. Two frames
    // before the timing make the programs and textures. Reports the GL
    // textures made per timed frame as the counter "textures/frame".
    void timeFrames(benchmark::State& state);

private:
    uint32_t mTarget = 0;
    uint32_t mPictureTexture = 0;
    MovingPicture mPicture;
    std::unique_ptr<KYEdit::KYZUEditManager> mManager;
    KYEdit::KYZUMediaTrack* mTrack = nullptr;
    int64_t mFrame = 0;
};

// Each iteration one frame drawn by frame (which finishes its GL work); two
// frames before the timing make the programs and textures. The iteration's
// wall time is the manual time; the GL textures made per timed frame are
// the counter "textures/frame".
void timeCountedFrames(benchmark::State& state, const std::function<void()>& frame);
// Deletes a texture of makeRgbaTexture; 0 does nothing.
void deleteRgbaTexture(uint32_t texture);

// The raw RGBA frames of the moving picture that the peers read, written
// once per run; empty when they could not be written.
const std::string& chainPeerFrames();
// The ffmpeg command line that runs the filter chain over those frames.
std::string chainPeerCommand(const std::string& filters);
// Frames one peer run makes.
int chainPeerFrameCount();

}  // namespace kybench
