// Blurs, keys and the face beauty on a 1920x1080 frame on Mesa's software
// rasteriser (headless EGL), in ms per frame (upload, effect, read-back):
// - the Gaussian blur at radius 2, 20 and 62 beside a raw-GL pair of passes
//   of the same generated programs (the floor) and ffmpeg's gblur of the
//   same sigma;
// - the bilateral blur at sizes 3 and 9 beside ffmpeg's bilateral (spatial
//   sigma of the neighbourhood's half width, range sigma 0.1);
// - the chroma key without and with its edge passes beside ffmpeg's
//   chromakey (which has no edge passes);
// - the face beauty at blur 9 and 30 beside a raw-GL pass of its program;
// - without a peer: the first draw after the radius changes (the programs
//   generated and compiled again) and the programs built over 60 frames of
//   an unchanged radius (0).
// ffmpeg reads the same frames as rawvideo RGBA, its start-up spread over
// them. Aim: the Gaussian within 1.5 times its raw-GL passes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Render/Core/Color.h"
#include "Render/Core/TimeUnit.h"
#include "Render/Effects/BilateralBlurEffect.h"
#include "Render/Effects/ChromaKeyEffect.h"
#include "Render/Effects/FaceTouch.h"
#include "Render/Effects/GaussianBlurEffect.h"
#include "Render/GL/GLRenderDestination.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/Graph/RenderAVLayer.h"
#include "bench/support/EffectBenchRoot.h"
#include "bench/support/EffectFrames.h"
#include "bench/support/PeerCommand.h"
#include "bench/support/RatioReporter.h"
#include "bench/support/RawGLFrame.h"

using namespace KYVideoEngine::Core;

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kPeerFrames = 4;
constexpr int kPeerLoops = 10;

// The blur's two programs written straight against GL: the vertical pass
// from the uploaded picture into its target, the horizontal pass from there.
class RawBlur {
public:
    RawBlur(int sampleRadius, float sigma)
        : mText(GaussianBlurEffect::programText(sampleRadius, sigma, Color(-1, -1, -1, -1))),
          mVertical(kWidth, kHeight, mText.vertex, mText.fragment),
          mHorizontal(kWidth, kHeight, mText.vertex, mText.fragment) {
        for (kybench::RawGLFrame* pass : {&mVertical, &mHorizontal}) {
            pass->setUniform1f("flip", 1.0f);
            pass->setUniform2f("viewSize", float(kWidth), float(kHeight));
        }
        mVertical.setUniform2f("texelOffset", 0.0f, 1.0f);
        mHorizontal.setUniform2f("texelOffset", 1.0f, 0.0f);
    }
    bool isValid() const { return mVertical.isValid() && mHorizontal.isValid(); }
    void frame(kybench::MovingPicture& picture) {
        picture.advance();
        kybench::uploadPicture(mVertical.sourceTexture(), picture);
        mVertical.draw(mVertical.sourceTexture());
        mHorizontal.draw(mVertical.targetTexture());
        kybench::readBackPicture(picture);
    }

private:
    GaussianProgramText mText;
    kybench::RawGLFrame mVertical;
    kybench::RawGLFrame mHorizontal;
};

std::unique_ptr<GaussianBlurEffect> blurOf(RenderLayer* owner, float radius) {
    auto blur = std::make_unique<GaussianBlurEffect>(owner);
    blur->setRadius(radius);
    return blur;
}

FaceTouch::ProgramKey beautyKey(float blur) {
    FaceTouch effect(nullptr);
    effect.setBlur(blur);
    return effect.programKey();
}

// ---- the engine's side ----

void runEffect(benchmark::State& state,
               const std::function<std::unique_ptr<RenderEffect>(RenderLayer*)>& make) {
    if (!kybench::ensureHeadlessContext()) return state.SkipWithError("no headless GL context");
    kybench::EffectBenchRoot root(kWidth, kHeight);
    std::unique_ptr<RenderEffect> effect = make(root.owner());
    kybench::timeEffectFrames(state, *effect, kWidth, kHeight, 250);
}

// Every iteration changes the radius by one first, so that the draw
// generates and compiles both programs again.
void runFirstDrawAfterChange(benchmark::State& state, float radius) {
    if (!kybench::ensureHeadlessContext()) return state.SkipWithError("no headless GL context");
    kybench::EffectBenchRoot root(kWidth, kHeight);
    GaussianBlurEffect blur(root.owner());
    const uint32_t source = kybench::makeRgbaTexture(kWidth, kHeight);
    kybench::MovingPicture picture(kWidth, kHeight);
    int64_t frame = 0;
    for (auto _ : state) {
        blur.setRadius(radius + float(frame % 2));
        const auto start = std::chrono::steady_clock::now();
        blur.render(GLTexture(source, false), TimeUnit(frame++ % 250, 25.0));
        blur.destination()->bind();
        kybench::readBackPicture(picture);
        state.SetIterationTime(kybench::secondsSince(start));
    }
    state.counters["programs"] = benchmark::Counter(double(blur.programBuilds()) / double(frame));
    openGLSuite()->glDeleteTextures(1, &source);
}

// 60 frames of an unchanged radius after the first: programs built meanwhile.
void runRebuildCount(benchmark::State& state) {
    if (!kybench::ensureHeadlessContext()) return state.SkipWithError("no headless GL context");
    kybench::EffectBenchRoot root(kWidth, kHeight);
    GaussianBlurEffect blur(root.owner());
    const uint32_t source = kybench::makeRgbaTexture(kWidth, kHeight);
    double rebuilds = 0;
    for (auto _ : state) {
        blur.setRadius(20);
        blur.render(GLTexture(source, false), TimeUnit(int64_t{0}, 25.0));
        const size_t before = blur.programBuilds();
        const auto start = std::chrono::steady_clock::now();
        for (int64_t frame = 1; frame <= 60; ++frame) {
            blur.setRadius(20);
            blur.render(GLTexture(source, false), TimeUnit(frame, 25.0));
        }
        openGLSuite()->glFinish();
        state.SetIterationTime(kybench::secondsSince(start) / 60.0);
        rebuilds += double(blur.programBuilds() - before);
    }
    state.counters["rebuilds"] = benchmark::Counter(rebuilds / double(state.iterations()));
    openGLSuite()->glDeleteTextures(1, &source);
}

// ---- the peers ----
// Each draws one frame before the timing starts, as the engine's side does.

void runRawBlur(benchmark::State& state, float radius) {
    if (!kybench::ensureHeadlessContext()) return state.SkipWithError("no headless GL context");
    // The taps the engine's blur draws at that radius.
    const std::unique_ptr<GaussianBlurEffect> probe = blurOf(nullptr, radius);
    RawBlur raw(probe->sampleRadius(), probe->radius());
    if (!raw.isValid()) return state.SkipWithError("the programs did not link");
    kybench::MovingPicture picture(kWidth, kHeight);
    raw.frame(picture);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        raw.frame(picture);
        state.SetIterationTime(kybench::secondsSince(start));
    }
}

void runRawBeauty(benchmark::State& state, float blur) {
    if (!kybench::ensureHeadlessContext()) return state.SkipWithError("no headless GL context");
    kybench::RawGLFrame pass(kWidth, kHeight, FaceTouch::vertexSource(),
                             FaceTouch::fragmentSource(beautyKey(blur)), "videoTexture");
    if (!pass.isValid()) return state.SkipWithError("the program did not link");
    pass.setUniform1f("flip", 1.0f);
    pass.setUniform2f("viewSize", float(kWidth), float(kHeight));
    pass.setUniform1f("redden", 0.0f);
    pass.setUniform1f("skinHue", 0.05f);
    pass.setUniform1f("pinking", 0.0f);
    pass.setUniform1f("whitening", 0.3f);
    pass.setUniform1f("skinColorRange", 0.1f);
    kybench::timeRawFrames(state, pass, kWidth, kHeight);
}

// The peers' input: a few frames of the moving picture as raw RGBA, made
// once per run in the run's own folder; empty when it could not be written.
const std::string& peerFrames() {
    static const std::string file = [] {
        const std::string path = (kybench::runFolder("ky_effect_blur_bench") / "frames.rgba").string();
        kybench::MovingPicture picture(kWidth, kHeight);
        return kybench::writeMovingFrames(path, picture, kPeerFrames) ? path : std::string();
    }();
    return file;
}

void runFFmpeg(benchmark::State& state, const std::string& filter) {
    if (!kybench::haveProgram("ffmpeg")) return state.SkipWithError("ffmpeg not installed");
    const std::string& frames = peerFrames();
    if (frames.empty()) return state.SkipWithError("the peer's input could not be made");
    const std::string command = "ffmpeg -nostdin -v error" +
                                kybench::rawVideoInput(frames, kWidth, kHeight, kPeerLoops) + " -vf '" +
                                filter + "' -f null -";
    kybench::timePeerFrames(state, command, kPeerFrames * kPeerLoops);
}

// ---- registration ----

// Registers the benchmark timed by hand in ms, for at least two seconds or
// for the given iterations; returns the name the reporter knows it by.
std::string add(const std::string& name, std::function<void(benchmark::State&)> run, int iterations = 0) {
    auto* b = benchmark::RegisterBenchmark(name.c_str(), std::move(run))
                  ->UseManualTime()
                  ->Unit(benchmark::kMillisecond);
    if (iterations > 0) {
        b->Iterations(iterations);
        return name + "/iterations:" + std::to_string(iterations) + "/manual_time";
    }
    b->MinTime(2.0);
    return name + "/min_time:2.000/manual_time";
}

void ratio(const std::string& label, const std::string& ours, const std::string& peer) {
    kybench::RatioReporter::addRatio(label, ours, peer);
}

const bool kRegistered = [] {
    for (float radius : {2.0f, 20.0f, 62.0f}) {
        const std::string r = std::to_string(int(radius));
        const std::string effect = add("BM_Gaussian/radius:" + r, [radius](benchmark::State& s) {
            runEffect(s, [radius](RenderLayer* owner) { return blurOf(owner, radius); });
        });
        const std::string raw =
            add("BM_RawGL_Gaussian/radius:" + r, [radius](benchmark::State& s) { runRawBlur(s, radius); });
        const std::string peer = add(
            "BM_FFmpeg_gblur/sigma:" + r, [r](benchmark::State& s) { runFFmpeg(s, "gblur=sigma=" + r); }, 3);
        ratio("Gaussian r " + r + " ms/frame (effect / raw GL)", effect, raw);
        ratio("Gaussian r " + r + " ms/frame (effect / ffmpeg gblur)", effect, peer);
    }
    for (int size : {3, 9}) {
        const std::string n = std::to_string(size);
        const std::string effect = add("BM_Bilateral/size:" + n, [size](benchmark::State& s) {
            runEffect(s, [size](RenderLayer* owner) {
                auto blur = std::make_unique<BilateralBlurEffect>(owner);
                blur->setBlurSize(float(size));
                return blur;
            });
        });
        const std::string sigma = std::to_string((size - 1) / 2);
        const std::string peer = add(
            "BM_FFmpeg_bilateral/size:" + n,
            [sigma](benchmark::State& s) { runFFmpeg(s, "bilateral=sigmaS=" + sigma + ":sigmaR=0.1"); }, 3);
        ratio("Bilateral " + n + " ms/frame (effect / ffmpeg bilateral)", effect, peer);
    }
    const std::string chromakey = add(
        "BM_FFmpeg_chromakey",
        [](benchmark::State& s) { runFFmpeg(s, "chromakey=color=0x00FF00:similarity=0.15:blend=0.07"); }, 3);
    for (bool edges : {false, true}) {
        const std::string label = edges ? "edges" : "plain";
        const std::string effect = add("BM_ChromaKey/" + label, [edges](benchmark::State& s) {
            runEffect(s, [edges](RenderLayer* owner) {
                auto key = std::make_unique<ChromaKeyEffect>(owner);
                if (edges) {
                    key->setEdgeThin(2);
                    key->setEdgeFeather(3);
                }
                return key;
            });
        });
        ratio("Chroma key " + label + " ms/frame (effect / ffmpeg chromakey)", effect, chromakey);
    }
    for (float blur : {9.0f, 30.0f}) {
        const std::string b = std::to_string(int(blur));
        // 841 samples a skin pixel: seconds a frame, a few frames only.
        const int iterations = blur > 20.0f ? 3 : 0;
        const std::string effect = add(
            "BM_FaceTouch/blur:" + b,
            [blur](benchmark::State& s) {
                runEffect(s, [blur](RenderLayer* owner) {
                    auto beauty = std::make_unique<FaceTouch>(owner);
                    beauty->setBlur(blur);
                    return beauty;
                });
            },
            iterations);
        const std::string raw = add(
            "BM_RawGL_FaceTouch/blur:" + b, [blur](benchmark::State& s) { runRawBeauty(s, blur); },
            iterations);
        ratio("Face beauty " + b + " ms/frame (effect / raw GL)", effect, raw);
    }
    add("BM_Gaussian_FirstDrawAfterChange/radius:20",
        [](benchmark::State& s) { runFirstDrawAfterChange(s, 20); });
    add("BM_Gaussian_FirstDrawAfterChange/radius:62",
        [](benchmark::State& s) { runFirstDrawAfterChange(s, 61); });
    add(
        "BM_Gaussian_Unchanged60Frames/radius:20", [](benchmark::State& s) { runRebuildCount(s); }, 3);
    return true;
}();

}  // namespace

KY_BENCHMARK_MAIN()
