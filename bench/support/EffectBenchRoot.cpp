#include "bench/support/EffectBenchRoot.h"

#include "Render/Core/TimeUnit.h"
#include "Render/Graph/LayerGroupType.h"
#include "Render/Graph/RenderAVLayer.h"
#include "bench/support/EffectFrames.h"
#include "bench/support/PeerCommand.h"
#include "bench/support/RatioReporter.h"
#include "bench/support/RawGLFrame.h"

using namespace KYVideoEngine::Core;

namespace kybench {

EffectBenchRoot::EffectBenchRoot(int width, int height)
    : mWidth(width),
      mHeight(height),
      mConfig(width, height, 25.0, 250, "bench", 1),
      mRoot(&mConfig, false, 0, -1) {
    mRoot.ensureDefaultTextures();
    mOwner = new RenderAVLayer(&mRoot);
    mRoot.addLayer(mOwner, false, LayerGroupType::Content);
    placeWhole(mOwner);
    mOwner->bounds().init(Vec2i(width, height));
}

void EffectBenchRoot::placeWhole(RenderLayer* layer) const {
    layer->setFlags(RenderLayer::kFlagAudioVideo, true);
    layer->setInPoint(TimeUnit(int64_t{0}, 25.0));
    layer->setDuration(TimeUnit(int64_t{250}, 25.0));
    layer->setWidth(mWidth);
    layer->setHeight(mHeight);
}

void EffectBenchRoot::addTextureLayer(uint32_t texture, int width, int height, const std::string& key) {
    mRoot.addTextureSource(GLTexture(texture, false), 2, width, height, key);
    auto* layer = new RenderAVLayer(&mRoot);
    mRoot.addLayer(layer, false, LayerGroupType::Content);
    placeWhole(layer);
    layer->setSourceKey(key, true);
}

const PeerFrames& peerFrames(const char* program, int width, int height, int count) {
    static const PeerFrames files = [&] {
        PeerFrames f;
        f.folder = runFolder(program);
        f.count = count;
        f.frames = (f.folder / "frames.rgba").string();
        MovingPicture picture(width, height);
        f.ready = writeMovingFrames(f.frames, picture, count);
        return f;
    }();
    return files;
}

void runFFmpegPeer(benchmark::State& state, const PeerFrames& frames, int loops, int width, int height,
                   const std::string& extraInputs, const std::string& filterGraph) {
    if (!haveProgram("ffmpeg")) return state.SkipWithError("ffmpeg not installed");
    if (!frames.ready) return state.SkipWithError("the peer's input could not be made");
    const std::string command = "ffmpeg -nostdin -v error" +
                                rawVideoInput(frames.frames, width, height, loops) + extraInputs +
                                " -filter_complex '" + filterGraph + "' -f null -";
    timePeerFrames(state, command, frames.count * loops);
}

void registerBesideRawGL(const std::string& name, std::function<void(benchmark::State&)> effect,
                         std::function<void(benchmark::State&)> raw) {
    const std::string effectRun = registerFrameBenchmark("BM_Effect/" + name, std::move(effect));
    const std::string rawRun = registerFrameBenchmark("BM_RawGL/" + name, std::move(raw));
    RatioReporter::addRatio(name + " ms/frame (effect / raw GL)", effectRun, rawRun);
}

void registerBesidePeer(const std::string& name, const std::string& peerName,
                        std::function<void(benchmark::State&)> peer) {
    const std::string peerRun = registerPeerBenchmark("BM_FFmpeg/" + name, std::move(peer));
    RatioReporter::addRatio(name + " ms/frame (effect / ffmpeg " + peerName + ")",
                            "BM_Effect/" + name + "/min_time:1.000/manual_time", peerRun);
}

}  // namespace kybench
