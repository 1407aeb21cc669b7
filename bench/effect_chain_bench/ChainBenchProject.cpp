/*
 * Builds the project that the chain benchmarks draw, times its frames, and prepares the frames and
 * command line for the ffmpeg peers. The constructor makes two textures, one the manager draws
 * into and one the media track reads. timeFrames uploads a new picture into the second and lets
 * timeCountedFrames clock the upload and the draw together. Making the textures needs a current GL
 * context, so the benchmarks ensure one before they build the object.
 */
#include "bench/effect_chain_bench/ChainBenchProject.h"

#include <chrono>

#include "Render/Edit/KYZUEditManager.h"
#include "Render/Edit/KYZUMediaTrack.h"
#include "Render/Edit/KYZUResource.h"
#include "Render/Edit/KYZUTrackGroup.h"
#include "Render/GL/OpenGLSuite.h"
#include "bench/support/EffectFrames.h"
#include "tests/support/GLCallCounter.h"

using namespace KYEdit;

namespace kybench {

namespace {

constexpr int kPeerFrames = 4;
constexpr int kPeerLoops = 10;
constexpr int64_t kProjectFrames = 250;

}  // namespace

void deleteRgbaTexture(uint32_t texture) {
    const GLuint name = texture;
    if (name != 0) KYVideoEngine::Core::openGLSuite()->glDeleteTextures(1, &name);
}

void timeCountedFrames(benchmark::State& state, const std::function<void()>& frame) {
    frame();
    frame();
    // Made after the two warm-up frames, so the textures those create stay out of the count.
    kytest::GLCallCounter counter;
    int64_t frames = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        frame();
        state.SetIterationTime(secondsSince(start));
        ++frames;
    }
    // With no iterations frames stays 0, hence the guard; 3 textures over 6 frames would report
    // 0.5.
    state.counters["textures/frame"] =
        frames > 0 ? static_cast<double>(counter.created(kytest::GLCallCounter::Texture)) / frames : 0.0;
}

ChainBenchProject::ChainBenchProject() : mPicture(kWidth, kHeight) {
    mTarget = makeRgbaTexture(kWidth, kHeight);
    mPictureTexture = makeRgbaTexture(kWidth, kHeight);
    uploadPicture(mPictureTexture, mPicture);
    KYZUOptions options(kWidth, kHeight, 25);
    options.setEnableAudio(false);
    mManager = std::make_unique<KYZUEditManager>(options, false, mTarget, -1);
    mManager->setDurationInFrame(kProjectFrames);
    KYZUTrackGroup* group = mManager->addGroupAtIndex(0);
    mTrack = mManager->createMediaTrack(KYZUResource(mPictureTexture, kWidth, kHeight, false), 10.0, nullptr);
    if (mTrack && group) group->addTrackById(mTrack->uuid(), 0.0);
}

ChainBenchProject::~ChainBenchProject() {
    // The manager was built over both textures, so it goes first; left to member destruction it
    // would outlive them.
    mManager.reset();
    deleteRgbaTexture(mPictureTexture);
    deleteRgbaTexture(mTarget);
}

void ChainBenchProject::timeFrames(benchmark::State& state) {
    KYVideoEngine::Core::OpenGLSuite* gl = KYVideoEngine::Core::openGLSuite();
    timeCountedFrames(state, [&] {
        mPicture.advance();
        uploadPicture(mPictureTexture, mPicture);
        mManager->setCurrentFrame(mFrame++ % kProjectFrames);
        mManager->draw();
        // Waits for the GPU, so that the measured time covers the rendering and not just the
        // issuing of GL calls.
        gl->glFinish();
    });
}

const std::string& chainPeerFrames() {
    // Runs once, on the first call; a failed write is remembered too, and later calls return the
    // same empty path.
    static const std::string path = [] {
        const std::string file = (runFolder("ky_effect_chain_bench") / "frames.rgba").string();
        MovingPicture picture(ChainBenchProject::kWidth, ChainBenchProject::kHeight);
        return writeMovingFrames(file, picture, kPeerFrames) ? file : std::string();
    }();
    return path;
}

std::string chainPeerCommand(const std::string& filters) {
    const std::string input =
        rawVideoInput(chainPeerFrames(), ChainBenchProject::kWidth, ChainBenchProject::kHeight, kPeerLoops);
    return "ffmpeg -nostdin -v error" + input + " -vf '" + filters + "' -f null -";
}

int chainPeerFrameCount() {
    return kPeerFrames * kPeerLoops;
}

}  // namespace kybench
