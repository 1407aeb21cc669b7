// Colour effects on a 1920x1080 frame on Mesa's software rasteriser
// (headless EGL), in ms per frame: each effect beside a raw-GL pass of the
// same program text (the floor: upload, one pass, read-back) and beside the
// ffmpeg filter that does the nearest thing on the same frames (rawvideo
// RGBA in, the filter, null output; its start-up is spread over the frames).
// Aim: each effect within 1.5 times its raw-GL pass.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <rapidjson/document.h>
#include "Render/Core/TimeUnit.h"
#include "Render/Effects/ContrastEffect.h"
#include "Render/Effects/EffectVertexShader.h"
#include "Render/Effects/HueAndSaturationEffect.h"
#include "Render/Effects/LookUpImageEffect.h"
#include "Render/Effects/MultiColorAdjustEffect.h"
#include "Render/Effects/VignetteEffect.h"
#include "Render/GL/GLRenderDestination.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/Graph/RenderAVLayer.h"
#include "bench/support/EffectBenchRoot.h"
#include "bench/support/PeerCommand.h"
#include "bench/support/RatioReporter.h"
#include "bench/support/RawGLFrame.h"

using namespace KYVideoEngine::Core;

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kTableSize = 512;
// Frames of the peers' input file, and how often ffmpeg loops over it.
constexpr int kPeerFrames = 4;
constexpr int kPeerLoops = 10;

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The identity table of type 1: 8 by 8 tiles of 64 by 64, rows from the
// bottom as GL stores them.
std::vector<uint8_t> identityTable() {
    std::vector<uint8_t> pixels(static_cast<size_t>(kTableSize) * kTableSize * 4);
    for (int y = 0; y < kTableSize; ++y) {
        const int row = kTableSize - 1 - y;
        for (int x = 0; x < kTableSize; ++x) {
            uint8_t* p = pixels.data() + (static_cast<size_t>(row) * kTableSize + x) * 4;
            p[0] = static_cast<uint8_t>((x % 64) * 255 / 63);
            p[1] = static_cast<uint8_t>((y % 64) * 255 / 63);
            p[2] = static_cast<uint8_t>(((y / 64) * 8 + x / 64) * 255 / 63);
            p[3] = 255;
        }
    }
    return pixels;
}

uint32_t tableTexture() {
    OpenGLSuite* gl = openGLSuite();
    const uint32_t texture = kybench::makeRgbaTexture(kTableSize, kTableSize);
    const std::vector<uint8_t> pixels = identityTable();
    gl->glBindTexture(GL_TEXTURE_2D, texture);
    gl->glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kTableSize, kTableSize, GL_RGBA, GL_UNSIGNED_BYTE,
                        pixels.data());
    gl->glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

struct ColourCase {
    const char* name;
    // The effect, set up as the case measures it.
    std::function<std::unique_ptr<RenderEffect>(RenderLayer* owner)> make;
    // The same program as raw GL, with the uniforms the effect sends.
    std::function<std::unique_ptr<kybench::RawGLFrame>(uint32_t table)> raw;
    // The ffmpeg filter graph of the peer ([0] the frames, [1] a 512x512 table).
    const char* peerFilter;
    // The peer filter's name.
    const char* peerName;
    bool needsTable;
};

std::unique_ptr<RenderEffect> loadedEffect(RenderEffect* effect, const char* entry) {
    rapidjson::Document document;
    document.Parse(entry);
    effect->load(document, nullptr);
    return std::unique_ptr<RenderEffect>(effect);
}

std::unique_ptr<kybench::RawGLFrame> rawPass(const std::string& vertex, const std::string& fragment) {
    auto pass = std::make_unique<kybench::RawGLFrame>(kWidth, kHeight, vertex, fragment);
    pass->setUniform1f("flip", 1.0f);
    return pass;
}

std::map<MultiColorAdjustEffect::Settings, float> adjustSettings() {
    return {{MultiColorAdjustEffect::Brightness, 0.05f},
            {MultiColorAdjustEffect::Contrast, 0.2f},
            {MultiColorAdjustEffect::Saturation, 0.3f}};
}

const std::vector<ColourCase>& cases() {
    static const std::vector<ColourCase> list = {
        {"Contrast",
         [](RenderLayer* owner) { return loadedEffect(new ContrastEffect(owner), R"({"data":[1.2,5]})"); },
         [](uint32_t) {
             ContrastEffect effect(nullptr);
             auto pass = rawPass(effectVertexShader(), effect.fragmentSource());
             pass->setUniform1f("contrast", 1.2f);
             pass->setUniform1f("brightness", 0.05f);
             return pass;
         },
         "eq=contrast=1.2:brightness=0.05", "eq", false},
        {"MultiColorAdjust",
         [](RenderLayer* owner) {
             auto* effect = new MultiColorAdjustEffect(owner);
             for (const auto& [bit, value] : adjustSettings()) effect->setSetting(bit, value);
             return std::unique_ptr<RenderEffect>(effect);
         },
         [](uint32_t) {
             const auto text = MultiColorAdjustEffect::assemble(adjustSettings());
             auto pass = rawPass(text.vertex, text.fragment);
             pass->setUniform1f("brightness", 0.05f);
             pass->setUniform1f("contrast", 1.2f);
             pass->setUniform1f("saturation", 1.3f);
             return pass;
         },
         "eq=contrast=1.2:brightness=0.05:saturation=1.3", "eq", false},
        {"HueAndSaturation",
         [](RenderLayer* owner) {
             return loadedEffect(new HueAndSaturationEffect(owner), R"({"data":[30,1.2]})");
         },
         [](uint32_t) {
             HueAndSaturationEffect effect(nullptr);
             auto pass = rawPass(effectVertexShader(), effect.fragmentSource());
             pass->setUniform1f("hueAdjust", HueAndSaturationEffect::hueAdjust(30.0f));
             pass->setUniform1f("saturation", 1.2f);
             return pass;
         },
         "hue=h=30:s=1.2", "hue", false},
        {"LookUpImage",
         [](RenderLayer* owner) {
             return loadedEffect(new LookUpImageEffect(owner), R"({"data":{"layer":0,"type":1}})");
         },
         [](uint32_t table) {
             auto pass = std::make_unique<kybench::RawGLFrame>(
                 kWidth, kHeight, effectVertexShader("flip_previous"), LookUpImageEffect::fragmentSource(1));
             pass->setUniform1f("flip_previous", 1.0f);
             pass->setUniform1f("flip_source", 1.0f);
             pass->setUniform1f("intensity", 1.0f);
             pass->addTexture("lookUpTexture", table, 1);
             return pass;
         },
         "[0][1]haldclut", "haldclut", true},
        {"Vignette",
         [](RenderLayer* owner) {
             return loadedEffect(new VignetteEffect(owner), R"({"data":[960,540,0,0,0,1,30,60]})");
         },
         [](uint32_t) {
             VignetteEffect effect(nullptr);
             auto pass = rawPass(effectVertexShader(), effect.fragmentSource());
             pass->setUniform1f("vignetteStart", 0.3f);
             pass->setUniform1f("vignetteEnd", 0.6f);
             pass->setUniform2f("vignetteCenter", 0.5f, 0.5f);
             pass->setUniform3f("vignetteColor", 0.0f, 0.0f, 0.0f);
             return pass;
         },
         "vignette=PI/4", "vignette", false},
    };
    return list;
}

void runEffect(benchmark::State& state, const ColourCase& c) {
    if (!kybench::ensureHeadlessContext()) return state.SkipWithError("no headless GL context");
    const uint32_t source = kybench::makeRgbaTexture(kWidth, kHeight);
    const uint32_t table = c.needsTable ? tableTexture() : 0;
    {
        kybench::EffectBenchRoot root(kWidth, kHeight);
        if (table) root.addTextureLayer(table, kTableSize, kTableSize, "table");
        std::unique_ptr<RenderEffect> effect = c.make(root.owner());
        kybench::MovingPicture picture(kWidth, kHeight);
        int64_t frame = 0;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            picture.advance();
            kybench::uploadPicture(source, picture);
            effect->render(GLTexture(source, false), TimeUnit(frame++ % 250, 25.0));
            effect->destination()->bind();
            kybench::readBackPicture(picture);
            state.SetIterationTime(secondsSince(start));
        }
    }
    if (table) openGLSuite()->glDeleteTextures(1, &table);
    openGLSuite()->glDeleteTextures(1, &source);
}

void runRawPass(benchmark::State& state, const ColourCase& c) {
    if (!kybench::ensureHeadlessContext()) return state.SkipWithError("no headless GL context");
    const uint32_t table = c.needsTable ? tableTexture() : 0;
    {
        std::unique_ptr<kybench::RawGLFrame> pass = c.raw(table);
        if (!pass->isValid()) return state.SkipWithError("the program did not link");
        kybench::MovingPicture picture(kWidth, kHeight);
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            pass->frame(picture);
            state.SetIterationTime(secondsSince(start));
        }
    }
    if (table) openGLSuite()->glDeleteTextures(1, &table);
}

// The haldclut peer's level-8 Hald table (512x512), beside the peers'
// frames in the run's own folder.
struct PeerFiles {
    std::string table;
    bool ready = false;
};

const PeerFiles& peerFiles() {
    static const PeerFiles files = [] {
        const kybench::PeerFrames& frames =
            kybench::peerFrames("ky_effect_colour_bench", kWidth, kHeight, kPeerFrames);
        PeerFiles f;
        f.table = (frames.folder / "hald8.png").string();
        f.ready = frames.ready && kybench::runPeerCommand(
                                      "ffmpeg -nostdin -v error -y -f lavfi -i haldclutsrc=8 "
                                      "-frames:v 1 '" +
                                      f.table + "'") >= 0;
        return f;
    }();
    return files;
}

void runPeer(benchmark::State& state, const ColourCase& c) {
    const PeerFiles& files = peerFiles();
    const kybench::PeerFrames& frames =
        kybench::peerFrames("ky_effect_colour_bench", kWidth, kHeight, kPeerFrames);
    if (!files.ready) return state.SkipWithError("the peer's input could not be made");
    const std::string table = c.needsTable ? " -i '" + files.table + "'" : "";
    kybench::runFFmpegPeer(state, frames, kPeerLoops, kWidth, kHeight, table, c.peerFilter);
}

const bool kRegistered = [] {
    for (const ColourCase& c : cases()) {
        kybench::registerBesideRawGL(
            c.name, [&c](benchmark::State& s) { runEffect(s, c); },
            [&c](benchmark::State& s) { runRawPass(s, c); });
        kybench::registerBesidePeer(c.name, c.peerName, [&c](benchmark::State& s) { runPeer(s, c); });
    }
    return true;
}();

}  // namespace

KY_BENCHMARK_MAIN()
