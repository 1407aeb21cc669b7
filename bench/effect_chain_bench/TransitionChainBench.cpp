// A transition frame on a 1920x1080 project: two full-frame clips of one
// group in the seconds they overlap, blended by a transition whose template
// lays the incoming clip over the outgoing one at half opacity, beside the
// same two clips drawn plainly over each other (aim: at most twice as
// long). The GL textures made per frame after the warm-up are the counter
// "textures/frame".
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "Render/Edit/KYZUEditManager.h"
#include "Render/Edit/KYZUMediaTrack.h"
#include "Render/Edit/KYZUResource.h"
#include "Render/Edit/KYZUTrackGroup.h"
#include "Render/GL/OpenGLSuite.h"
#include "bench/effect_chain_bench/ChainBenchProject.h"
#include "bench/support/EffectFrames.h"
#include "bench/support/RatioReporter.h"
#include "bench/support/RawGLFrame.h"
#include "tests/support/LogCapture.h"

using namespace KYEdit;

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kFps = 25;
// Two 4 s clips; the second starts at 2 s, where the 2 s transition begins.
constexpr double kClipSeconds = 4.0;
constexpr double kOverlapStart = 2.0;

std::string transitionConfig() {
    return R"({"mod_type":1,"type":1,"main":"m","fps":25,"comps":[{"name":"m","size":[1920,1080],)"
           R"("duration":50,"layers":[{"type":1,"uuid":"a","source":"from","range":[0,0,50],)"
           R"("transform":{"a":[960,540],"p":[960,540]}},{"type":1,"uuid":"b","source":"to","range":[0,0,50],)"
           R"("transform":{"a":[960,540],"p":[960,540],"t":0.5}}]}],)"
           R"("assets":[{"type":4,"key":"from","name":"#000000","size":[1920,1080]},)"
           R"({"type":4,"key":"to","name":"#000000","size":[1920,1080]}],)"
           R"("transition":{"first":"from","second":"to"}})";
}

// The package folder, written once per run.
std::string transitionFolder() {
    static const std::string folder = [] {
        const std::filesystem::path path = kybench::runFolder("ky_effect_chain_bench") / "transition";
        std::filesystem::create_directories(path);
        std::ofstream(path / "config.json") << transitionConfig();
        return path.string();
    }();
    return folder;
}

void runTwoClips(benchmark::State& state, bool withTransition) {
    if (!kybench::ensureHeadlessContext()) return state.SkipWithError("no headless GL context");
    kytest::LogCapture quiet;
    const uint32_t target = kybench::makeRgbaTexture(kWidth, kHeight);
    const uint32_t pictures[2] = {kybench::makeRgbaTexture(kWidth, kHeight),
                                  kybench::makeRgbaTexture(kWidth, kHeight)};
    {
        KYZUOptions options(kWidth, kHeight, kFps);
        options.setEnableAudio(false);
        KYZUEditManager manager(options, false, target, -1);
        manager.setDurationInFrame(static_cast<int64_t>(kClipSeconds * 2 * kFps));
        KYZUTrackGroup* group = manager.addGroupAtIndex(0);
        KYZUMediaTrack* clips[2] = {};
        for (int i = 0; i < 2; ++i) {
            clips[i] = manager.createMediaTrack(KYZUResource(pictures[i], kWidth, kHeight, false),
                                                kClipSeconds, nullptr);
            if (!clips[i]) return state.SkipWithError("the host texture made no track");
            group->addTrackById(clips[i]->uuid(), i == 0 ? 0.0 : kOverlapStart);
        }
        if (withTransition) {
            const KYZUResource transition(KYZUResourceTypeTransition, transitionFolder());
            if (!clips[0]->setTransition(transition, kClipSeconds - kOverlapStart, nullptr))
                return state.SkipWithError("the transition package did not load");
        }
        KYVideoEngine::Core::OpenGLSuite* gl = KYVideoEngine::Core::openGLSuite();
        const int64_t first = static_cast<int64_t>(kOverlapStart * kFps);
        const int64_t frames = static_cast<int64_t>((kClipSeconds - kOverlapStart) * kFps);
        int64_t next = 0;
        kybench::timeCountedFrames(state, [&] {
            manager.setCurrentFrame(first + next++ % frames);
            manager.draw();
            gl->glFinish();
        });
    }
    for (uint32_t texture : pictures) kybench::deleteRgbaTexture(texture);
    kybench::deleteRgbaTexture(target);
}

const bool kRegistered = [] {
    const std::string blended = kybench::registerFrameBenchmark(
        "BM_TransitionFrame", [](benchmark::State& s) { runTwoClips(s, true); });
    const std::string plain = kybench::registerFrameBenchmark(
        "BM_TwoClipsPlain", [](benchmark::State& s) { runTwoClips(s, false); });
    kybench::RatioReporter::addRatio("transition frame ms (two clips through a transition / drawn plainly)",
                                     blended, plain);
    return true;
}();

}  // namespace
