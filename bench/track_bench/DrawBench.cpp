// Drawing video tracks: ms per frame of 1, 8 and 16 full-frame 1280x720
// video tracks drawn through the edit manager, beside the same layers over
// the same sources in a bare render root (what the track layer adds: the
// effect chain's texture source, the placement, the slot walk); a frame with
// one transition between two clips beside the same two clips without it;
// and 8 tracks beside `ffmpeg -filter_complex` chaining overlay over the
// same 8 inputs for the same frames (decoding and compositing both ways).
// Frames are played in order, as when the project plays.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Render/Core/FileUtils.h"
#include "Render/Core/TimeUnit.h"
#include "Render/Edit/KYZUEditManager.h"
#include "Render/Edit/KYZUMediaTrack.h"
#include "Render/Edit/KYZUResource.h"
#include "Render/Edit/KYZUTrackGroup.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/Graph/RenderAVLayer.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Media/RenderSettings.h"
#include "Render/Media/SourceManager.h"
#include "Render/Template/Config.h"
#include "bench/support/PeerCommand.h"
#include "bench/support/RatioReporter.h"
#include "bench/support/RawGLFrame.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

using namespace KYEdit;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kFrames = 50;
constexpr int64_t kCacheBytes = 300LL * 1024 * 1024;
const std::string kClip = std::string(KY_FIXTURE_DIR) + "/track_bench_720.mp4";

void deleteTexture(uint32_t texture) {
    const GLuint name = texture;
    KYVideoEngine::Core::openGLSuite()->glDeleteTextures(1, &name);
}

KYZUOptions projectOptions() {
    KYZUOptions options(kWidth, kHeight, 25);
    options.setEnableAudio(false);
    return options;
}

// Plays kFrames frames in order through the manager, after one frame that
// makes the GL objects and opens the decoders.
void playThrough(benchmark::State& state, KYZUEditManager& manager) {
    manager.setDurationInFrame(kFrames);
    manager.setCurrentFrame(0);
    manager.draw();
    int64_t frame = 0;
    for (auto _ : state) {
        manager.setCurrentFrame(frame++ % kFrames);
        manager.draw();
        KYVideoEngine::Core::openGLSuite()->glFinish();
    }
}

void BM_VideoTracksDraw(benchmark::State& state) {
    if (!kybench::ensureHeadlessContext()) return state.SkipWithError("no headless GL context");
    if (!KYVideoEngine::Core::isRegularFile(kClip))
        return state.SkipWithError("fixture track_bench_720.mp4 missing");
    kytest::LogCapture quiet;
    const uint32_t target = kybench::makeRgbaTexture(kWidth, kHeight);
    {
        KYZUEditManager manager(projectOptions(), false, target, -1);
        KYZUTrackGroup* group = manager.addGroupAtIndex(0);
        const KYZUResource clip(KYZUResourceTypeMediaFile, kClip);
        for (int i = 0; i < state.range(0); ++i) {
            KYZUMediaTrack* track = manager.createMediaTrack(clip, 2.0, nullptr);
            if (!track) return state.SkipWithError("the clip made no track");
            group->addTrackById(track->uuid(), 0.0);
        }
        playThrough(state, manager);
    }
    deleteTexture(target);
    state.SetLabel(std::to_string(state.range(0)) + " tracks");
}

// The same layers over the same sources in a render root of the same size,
// target and source cache, without the edit layer.
void BM_BareRootLayersDraw(benchmark::State& state) {
    using namespace KYVideoEngine::Core;
    if (!kybench::ensureHeadlessContext()) return state.SkipWithError("no headless GL context");
    if (!isRegularFile(kClip)) return state.SkipWithError("fixture track_bench_720.mp4 missing");
    kytest::LogCapture quiet;
    const uint32_t target = kybench::makeRgbaTexture(kWidth, kHeight);
    {
        Config config(kWidth, kHeight, 25.0, kFrames, "bare", 8);
        config.renderSettings()->setSourceManagerEnabled(true);
        config.renderSettings()->setCacheBytes(kCacheBytes);
        config.renderSettings()->setAudioEnabled(false);
        RenderManager root(&config, false, static_cast<int>(target), -1);
        root.startSourceManager();
        std::vector<RenderAVLayer*> layers;
        for (int i = 0; i < state.range(0); ++i) {
            const std::string key =
                root.addFileSource(kClip, "bare_" + std::to_string(i), 0.0, std::string());
            auto* layer = new RenderAVLayer(&root);
            layer->setSourceKey(key, true);
            layer->setDuration(TimeUnit(2.0, 25.0));
            const Vec3 centre(kWidth * 0.5f, kHeight * 0.5f, 0.0f);
            layer->setTransformAt(centre, centre, Vec3(0.0f, 0.0f, 0.0f), Vec3(1.0f, 1.0f, 1.0f), 0);
            root.addLayer(layer, false, LayerGroupType::Content);
            layers.push_back(layer);
        }
        root.setCurrentTime(TimeUnit(int64_t{0}, 25.0));
        root.renderFrame(GLTexture());
        int64_t frame = 0;
        for (auto _ : state) {
            root.setCurrentTime(TimeUnit(frame++ % kFrames, 25.0));
            if (SourceManager* cache = root.sourceManager())
                cache->setCurrentFrame(root.currentTime().frame());
            root.renderFrame(GLTexture());
            openGLSuite()->glFinish();
        }
        root.clearLayers();
        for (RenderAVLayer* layer : layers) delete layer;
        root.release();
    }
    deleteTexture(target);
    state.SetLabel(std::to_string(state.range(0)) + " layers");
}

// Two clips of one group overlapping by a transition (a template that lays
// the incoming clip over the outgoing one at half opacity: the figure is the
// composite's two extra renders, its texture juggling and the template's
// pass), or the same two clips without it.
void BM_TransitionDraw(benchmark::State& state) {
    if (!kybench::ensureHeadlessContext()) return state.SkipWithError("no headless GL context");
    if (!KYVideoEngine::Core::isRegularFile(kClip))
        return state.SkipWithError("fixture track_bench_720.mp4 missing");
    kytest::LogCapture quiet;
    kytest::TempDir dir;
    dir.write(
        "t/config.json",
        R"({"mod_type":1,"type":1,"main":"m","fps":25,"duration":25,"comps":[{"name":"m","size":[1280,720],)"
        R"("duration":25,"layers":[{"type":1,"uuid":"a","source":"from","range":[0,0,25],)"
        R"("transform":{"a":[640,360],"p":[640,360]}},{"type":1,"uuid":"b","source":"to","range":[0,0,25],)"
        R"("transform":{"a":[640,360],"p":[640,360],"t":0.5}}]}],)"
        R"("assets":[{"type":4,"key":"from","name":"#000000","size":[1280,720]},)"
        R"({"type":4,"key":"to","name":"#000000","size":[1280,720]}],)"
        R"("transition":{"first":"from","second":"to"}})");
    const KYZUResource transition(KYZUResourceTypeTransition, dir.file("t"));
    const uint32_t target = kybench::makeRgbaTexture(kWidth, kHeight);
    {
        KYZUEditManager manager(projectOptions(), false, target, -1);
        KYZUTrackGroup* group = manager.addGroupAtIndex(0);
        const KYZUResource clip(KYZUResourceTypeMediaFile, kClip);
        KYZUMediaTrack* first = manager.createMediaTrack(clip, 2.0, nullptr);
        KYZUMediaTrack* second = manager.createMediaTrack(clip, 2.0, nullptr);
        if (!first || !second) return state.SkipWithError("the clip made no track");
        group->addTrackById(first->uuid(), 0.0);
        group->addTrackById(second->uuid(), 0.0);
        if (state.range(0) == 1 && !first->setTransition(transition, 2.0, nullptr)) {
            return state.SkipWithError("the transition package did not load");
        }
        playThrough(state, manager);
    }
    deleteTexture(target);
    state.SetLabel(state.range(0) == 1 ? "two clips, one transition" : "two clips, no transition");
}

// ffmpeg decoding the same 8 inputs and chaining overlay for the same
// frames; the time per iteration is per frame.
void BM_FFmpegOverlay8(benchmark::State& state) {
    if (!kybench::haveProgram("ffmpeg")) return state.SkipWithError("ffmpeg not installed");
    if (!KYVideoEngine::Core::isRegularFile(kClip))
        return state.SkipWithError("fixture track_bench_720.mp4 missing");
    std::string command = "ffmpeg -nostdin -v error";
    for (int i = 0; i < 8; ++i) command += " -i '" + kClip + "'";
    command += " -filter_complex '";
    std::string previous = "[0:v]";
    for (int i = 1; i < 8; ++i) {
        const std::string out = "[o" + std::to_string(i) + "]";
        command += previous + "[" + std::to_string(i) + ":v]overlay" + (i < 7 ? out + ";" : "");
        previous = out;
    }
    command += "' -frames:v " + std::to_string(kFrames) + " -f null -";
    for (auto _ : state) {
        const double elapsed = kybench::runPeerCommand(command);
        if (elapsed < 0) return state.SkipWithError("ffmpeg failed");
        state.SetIterationTime(elapsed / kFrames);
    }
    state.SetLabel("8 inputs, overlay chain, per frame");
}

BENCHMARK(BM_VideoTracksDraw)
    ->Arg(1)
    ->Arg(8)
    ->Arg(16)
    ->Iterations(kFrames)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareRootLayersDraw)
    ->Arg(1)
    ->Arg(8)
    ->Arg(16)
    ->Iterations(kFrames)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TransitionDraw)
    ->Arg(1)
    ->Arg(0)
    ->Iterations(kFrames)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FFmpegOverlay8)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

const bool kRatioRegistered = [] {
    for (const char* n : {"1", "8", "16"}) {
        kybench::RatioReporter::addRatio(
            std::string("ms per draw, ") + n + " video tracks 1280x720 / bare render root",
            std::string("BM_VideoTracksDraw/") + n + "/iterations:50/real_time",
            std::string("BM_BareRootLayersDraw/") + n + "/iterations:50/real_time");
    }
    kybench::RatioReporter::addRatio("ms per draw, two clips with one transition / without",
                                     "BM_TransitionDraw/1/iterations:50/real_time",
                                     "BM_TransitionDraw/0/iterations:50/real_time");
    kybench::RatioReporter::addRatio("ms per frame, 8 video tracks / ffmpeg overlay chain of 8",
                                     "BM_VideoTracksDraw/8/iterations:50/real_time",
                                     "BM_FFmpegOverlay8/iterations:3/manual_time");
    return true;
}();

}  // namespace
