// Colour effects on a 1920x1080 frame on Mesa's software rasteriser
// (headless EGL), in ms per frame: each effect beside a raw-GL pass of the
// same program text (the floor: upload, one pass, read-back) and beside the
// ffmpeg filter that does the nearest thing on the same frames (rawvideo
// RGBA in, the filter, null output; its start-up is spread over the frames).
// Aim: each effect within 1.5 times its raw-GL pass.
#include <benchmark/benchmark.h>

#include <filesystem>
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
#include "Render/Graph/LayerGroupType.h"
#include "Render/Graph/RenderAVLayer.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Template/Config.h"
#include "bench/support/EffectFrames.h"
#include "bench/support/PeerCommand.h"
#include "bench/support/RatioReporter.h"
#include "bench/support/RawGLFrame.h"

using namespace KYVideoEngine::Core;

namespace {

// Times every colour case three ways: as an engine effect on a layer, as a bare GL pass of the
// matching program, and as an ffmpeg filter. Initialising kRegistered walks the case list once,
// registers the benchmarks and pairs their names for the ratio report; the callbacks keep
// references into that list. A GL run checks for a context first and then builds its own scene or
// pass, while the peers share input files made at the first peer run. The effect's settings, the
// raw uniforms and the filter text of a case describe one adjustment, so change them together or
// the ratios compare different work.
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
// 8 tiles of 64 texels make 512. A level-8 Hald image also has a side of 8 * 8 * 8 = 512, so
// engine table and peer table have the same size.
constexpr int kTableSize = 512;
// Frames of the peers' input file, and how often ffmpeg loops over it.
constexpr int kPeerFrames = 4;
// 4 frames looped 10 times give the 40 frames that runPeer reports for one ffmpeg run.
constexpr int kPeerLoops = 10;

// The identity table of type 1: 8 by 8 tiles of 64 by 64, rows from the
// bottom as GL stores them.
std::vector<uint8_t> identityTable() {
    std::vector<uint8_t> pixels(static_cast<size_t>(kTableSize) * kTableSize * 4);
    for (int y = 0; y < kTableSize; ++y) {
        // Row y = 0 of the table lands in row 511 of the buffer, the last one uploaded.
        const int row = kTableSize - 1 - y;
        for (int x = 0; x < kTableSize; ++x) {
            uint8_t* p = pixels.data() + (static_cast<size_t>(row) * kTableSize + x) * 4;
            // The position within the tile, 0 to 63, is stretched to 0 to 255 with integer
            // division: column 21 gives 21 * 255 / 63 = 85.
            p[0] = static_cast<uint8_t>((x % 64) * 255 / 63);
            p[1] = static_cast<uint8_t>((y % 64) * 255 / 63);
            // Blue is constant within a tile and comes from the tile's number, counted along x and
            // then y. At x = 70, y = 130 the tile is 2 * 8 + 1 = 17, so blue is 17 * 255 / 63 = 68
            // after truncation.
            p[2] = static_cast<uint8_t>(((y / 64) * 8 + x / 64) * 255 / 63);
            p[3] = 255;
        }
    }
    return pixels;
}

// Needs a current GL context. The caller owns the returned texture: EffectRoot deletes its own in
// the destructor, runRawPass after its pass is gone.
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

// A 1920x1080 root with the owner layer of the effect and, for the look-up
// table, the table layer at the end of its list.
class EffectRoot {
public:
    // Builds GL objects, so a context must be current. The layers are handed to mRoot as raw
    // pointers and are not deleted here; mOwner is kept just to give the effect its layer.
    explicit EffectRoot(bool withTable)
        : mConfig(kWidth, kHeight, 25.0, 250, "bench", 1), mRoot(&mConfig, false, 0, -1) {
        mRoot.ensureDefaultTextures();
        mOwner = new RenderAVLayer(&mRoot);
        mRoot.addLayer(mOwner, false, LayerGroupType::Content);
        placeWhole(mOwner);
        mOwner->bounds().init(Vec2i(kWidth, kHeight));
        if (!withTable) return;
        mTable = tableTexture();
        // The key "table" has to match the one given to setSourceKey below, since that is what
        // ties the layer to this texture.
        mRoot.addTextureSource(GLTexture(mTable, false), 2, kTableSize, kTableSize, "table");
        auto* table = new RenderAVLayer(&mRoot);
        mRoot.addLayer(table, false, LayerGroupType::Content);
        placeWhole(table);
        table->setSourceKey("table", true);
    }
    ~EffectRoot() {
        // Zero means the case asked for no table; GL never hands out 0 as a texture name, so it
        // can serve as the mark.
        if (mTable) openGLSuite()->glDeleteTextures(1, &mTable);
    }

    RenderAVLayer* owner() const { return mOwner; }
    uint32_t table() const { return mTable; }

private:
    static void placeWhole(RenderLayer* layer) {
        layer->setFlags(RenderLayer::kFlagAudioVideo, true);
        layer->setInPoint(TimeUnit(int64_t{0}, 25.0));
        // The 250 frames at 25 per second equal the length given to mConfig and the count
        // runEffect passes to the timer. Change the three together, or frames may be asked for
        // outside the layer's time.
        layer->setDuration(TimeUnit(int64_t{250}, 25.0));
        layer->setWidth(kWidth);
        layer->setHeight(kHeight);
    }

    // Must stay declared before mRoot, which is constructed with its address; members are built in
    // this order and destroyed in reverse.
    Config mConfig;
    RenderManager mRoot;
    RenderAVLayer* mOwner = nullptr;
    uint32_t mTable = 0;
};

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
    // When set, runEffect gets a root with a table layer, runRawPass makes a table texture, and
    // runPeer adds the Hald image as a second input. Otherwise raw receives 0.
    bool needsTable;
};

// Takes ownership of the effect. The parsed document dies on return, so the effect cannot go on
// reading from it after load.
std::unique_ptr<RenderEffect> loadedEffect(RenderEffect* effect, const char* entry) {
    rapidjson::Document document;
    document.Parse(entry);
    effect->load(document, nullptr);
    return std::unique_ptr<RenderEffect>(effect);
}

// For programs whose vertex shader has the plain "flip" uniform. The look-up case builds its pass
// by hand because its shader names two flips differently.
std::unique_ptr<kybench::RawGLFrame> rawPass(const std::string& vertex, const std::string& fragment) {
    auto pass = std::make_unique<kybench::RawGLFrame>(kWidth, kHeight, vertex, fragment);
    pass->setUniform1f("flip", 1.0f);
    return pass;
}

// Shared by the engine effect and the raw pass, so both assemble the program for the same set of
// adjustments. Contrast and saturation are offsets from 1 here: 0.2 and 0.3 become the raw
// uniforms 1.2 and 1.3, while brightness stays 0.05.
std::map<MultiColorAdjustEffect::Settings, float> adjustSettings() {
    return {{MultiColorAdjustEffect::Brightness, 0.05f},
            {MultiColorAdjustEffect::Contrast, 0.2f},
            {MultiColorAdjustEffect::Saturation, 0.3f}};
}

// The list is a function static so that references to its entries stay valid for the benchmarks
// that captured them. It is first built during static initialisation, before a GL context exists,
// so GL work belongs inside the lambdas and not in building the list.
const std::vector<ColourCase>& cases() {
    static const std::vector<ColourCase> list = {
        {"Contrast",
         [](RenderLayer* owner) { return loadedEffect(new ContrastEffect(owner), R"({"data":[1.2,5]})"); },
         [](uint32_t) {
             // Made without an owner just to read its shader text; it is neither loaded nor
             // rendered.
             ContrastEffect effect(nullptr);
             auto pass = rawPass(effectVertexShader(), effect.fragmentSource());
             pass->setUniform1f("contrast", 1.2f);
             // The effect's entry gives brightness as 5, in hundredths, hence 0.05 here and in the
             // filter.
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
             // Uses the effect's own conversion from degrees, so the shader gets the value for the
             // same 30 that the entry and the filter name.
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
             // The entry's 30 and 60 are hundredths, and its centre is in pixels: 960 / 1920 and
             // 540 / 1080 give the 0.5, 0.5 below.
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
    EffectRoot root(c.needsTable);
    // Declared after root so that the effect is destroyed first, while its owner layer still
    // exists.
    std::unique_ptr<RenderEffect> effect = c.make(root.owner());
    kybench::timeEffectFrames(state, *effect, kWidth, kHeight, 250);
}

void runRawPass(benchmark::State& state, const ColourCase& c) {
    if (!kybench::ensureHeadlessContext()) return state.SkipWithError("no headless GL context");
    const uint32_t table = c.needsTable ? tableTexture() : 0;
    {
        // The inner block ends the pass before the table it samples is deleted.
        std::unique_ptr<kybench::RawGLFrame> pass = c.raw(table);
        if (!pass->isValid()) return state.SkipWithError("the program did not link");
        kybench::timeRawFrames(state, *pass, kWidth, kHeight);
    }
    if (table) openGLSuite()->glDeleteTextures(1, &table);
}

// The peers' input: a few frames of the moving picture as raw RGBA, and a
// level-8 Hald table (512x512) for haldclut; made once per run in a folder
// of the run's own, removed when the program ends.
struct PeerFiles {
    std::string frames;
    std::string table;
    bool ready = false;
};

// The files are made on the first call and the outcome is kept: after a failure, later peers skip
// without another try.
const PeerFiles& peerFiles() {
    static const PeerFiles files = [] {
        PeerFiles f;
        const std::filesystem::path& folder = kybench::runFolder("ky_effect_colour_bench");
        f.frames = (folder / "frames.rgba").string();
        f.table = (folder / "hald8.png").string();
        kybench::MovingPicture picture(kWidth, kHeight);
        // A failed write stops the chain before ffmpeg is started. The Hald source has no end of
        // its own, so the command limits it to one frame.
        f.ready = kybench::writeMovingFrames(f.frames, picture, kPeerFrames) &&
                  kybench::runPeerCommand(
                      "ffmpeg -nostdin -v error -y -f lavfi -i haldclutsrc=8 "
                      "-frames:v 1 '" +
                      f.table + "'") >= 0;
        return f;
    }();
    return files;
}

void runPeer(benchmark::State& state, const ColourCase& c) {
    // Checked before peerFiles, which itself runs ffmpeg to make the Hald table.
    if (!kybench::haveProgram("ffmpeg")) return state.SkipWithError("ffmpeg not installed");
    const PeerFiles& files = peerFiles();
    if (!files.ready) return state.SkipWithError("the peer's input could not be made");
    const std::string input = kybench::rawVideoInput(files.frames, kWidth, kHeight, kPeerLoops);
    // The second -i becomes input [1] of the haldclut graph; the other filters read a single
    // input.
    const std::string table = c.needsTable ? " -i '" + files.table + "'" : "";
    const std::string command =
        "ffmpeg -nostdin -v error" + input + table + " -filter_complex '" + c.peerFilter + "' -f null -";
    kybench::timePeerFrames(state, command, kPeerFrames * kPeerLoops);
}

// Runs before main, so the benchmarks are known when the library starts. The names returned by the
// register calls are the keys by which the ratios find their two figures.
const bool kRegistered = [] {
    for (const ColourCase& c : cases()) {
        const std::string effect = kybench::registerFrameBenchmark(
            std::string("BM_Effect/") + c.name, [&c](benchmark::State& s) { runEffect(s, c); });
        const std::string raw = kybench::registerFrameBenchmark(
            std::string("BM_RawGL/") + c.name, [&c](benchmark::State& s) { runRawPass(s, c); });
        const std::string peer = kybench::registerPeerBenchmark(std::string("BM_FFmpeg/") + c.name,
                                                                [&c](benchmark::State& s) { runPeer(s, c); });
        kybench::RatioReporter::addRatio(std::string(c.name) + " ms/frame (effect / raw GL)", effect, raw);
        kybench::RatioReporter::addRatio(
            std::string(c.name) + " ms/frame (effect / ffmpeg " + c.peerName + ")", effect, peer);
    }
    return true;
}();

}  // namespace

KY_BENCHMARK_MAIN()
