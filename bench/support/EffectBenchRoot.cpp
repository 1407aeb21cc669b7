#include "bench/support/EffectBenchRoot.h"

#include <unistd.h>

#include <fstream>

#include "Render/Core/TimeUnit.h"
#include "Render/Graph/LayerGroupType.h"
#include "Render/Graph/RenderAVLayer.h"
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
        f.folder = std::filesystem::temp_directory_path() /
                   (std::string(program) + "." + std::to_string(::getpid()));
        f.count = count;
        std::filesystem::create_directories(f.folder);
        f.frames = (f.folder / "frames.rgba").string();
        std::ofstream out(f.frames, std::ios::binary);
        MovingPicture picture(width, height);
        for (int i = 0; i < count; ++i) {
            for (int k = 0; k < 5000; ++k) picture.advance();
            out.write(reinterpret_cast<const char*>(picture.pixels.data()),
                      static_cast<std::streamsize>(picture.pixels.size()));
        }
        out.close();
        f.ready = out.good();
        return f;
    }();
    static const struct FolderRemover {
        ~FolderRemover() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
        std::filesystem::path path;
    } remover{files.folder};
    return files;
}

void runFFmpegPeer(benchmark::State& state, const PeerFrames& frames, int loops, int width, int height,
                   const std::string& extraInputs, const std::string& filterGraph) {
    if (!haveProgram("ffmpeg")) return state.SkipWithError("ffmpeg not installed");
    if (!frames.ready) return state.SkipWithError("the peer's input could not be made");
    const std::string command = "ffmpeg -nostdin -v error -stream_loop " + std::to_string(loops - 1) +
                                " -f rawvideo -pix_fmt rgba -s " + std::to_string(width) + "x" +
                                std::to_string(height) + " -i '" + frames.frames + "'" + extraInputs +
                                " -filter_complex '" + filterGraph + "' -f null -";
    const int count = frames.count * loops;
    for (auto _ : state) {
        const double elapsed = runPeerCommand(command);
        if (elapsed < 0) return state.SkipWithError("ffmpeg failed");
        state.SetIterationTime(elapsed / count);
    }
}

void registerBesideRawGL(const std::string& name, std::function<void(benchmark::State&)> effect,
                         std::function<void(benchmark::State&)> raw) {
    const std::string effectRun = "BM_Effect/" + name;
    const std::string rawRun = "BM_RawGL/" + name;
    benchmark::RegisterBenchmark(effectRun.c_str(), effect)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->MinTime(1.0);
    benchmark::RegisterBenchmark(rawRun.c_str(), raw)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->MinTime(1.0);
    RatioReporter::addRatio(name + " ms/frame (effect / raw GL)", effectRun + "/min_time:1.000/manual_time",
                            rawRun + "/min_time:1.000/manual_time");
}

void registerBesidePeer(const std::string& name, const std::string& peerName,
                        std::function<void(benchmark::State&)> peer) {
    const std::string peerRun = "BM_FFmpeg/" + name;
    benchmark::RegisterBenchmark(peerRun.c_str(), peer)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    RatioReporter::addRatio(name + " ms/frame (effect / ffmpeg " + peerName + ")",
                            "BM_Effect/" + name + "/min_time:1.000/manual_time",
                            peerRun + "/iterations:3/manual_time");
}

}  // namespace kybench
