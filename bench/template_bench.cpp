// Template configuration: loading the largest fixture template (file read,
// parse, name prefixing, asset records, serialising the rewritten
// description) beside a bare RapidJSON parse of the same file in the same
// run; and the dynamic timeline laid out for 100 user media. Drawn on
// llvmpipe (headless EGL): a template with 20 stickers at 1280 x 720 beside
// the same layers built as a plain template; the dynamic example laid out
// by the template player for six photos at 1280 x 720 beside the same
// layers built as a plain template.
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "Render/GL/OpenGLSuite.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Template/Config.h"
#include "Render/Template/ConfigUtils.h"
#include "Render/Template/RenderContext.h"
#include "Render/Template/StickerManager.h"
#include "Render/log/corelog.h"
#include "bench/support/RatioReporter.h"
#include "bench/support/RawGLFrame.h"

using namespace KYVideoEngine::Core;

namespace {

std::string templateFolder(const char* name) {
    return std::string(KY_SOURCE_DIR) + "/tests/data/templates/" + name;
}

// A file that can't be opened gives an empty string, which the callers notice later as a parse
// error or an empty timeline.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each load writes its information lines; they are not what is measured.
void quietLog() {
    setLogLevel(kLogWarn);
}

void BM_TemplateLoad(benchmark::State& state) {
    quietLog();
    const std::string folder = templateFolder("plain_large");
    for (auto _ : state) {
        // Built and destroyed inside the loop, so each iteration pays for a complete load and its
        // clean-up.
        const Config config(folder);
        if (!config.isValid()) {
            // SkipWithError only marks the run as failed; the loop has to be left by hand.
            state.SkipWithError("the template did not load");
            break;
        }
        benchmark::DoNotOptimize(config.templateJson().data());
    }
}

void BM_RapidJsonParse(benchmark::State& state) {
    const std::string path = templateFolder("plain_large") + "/config.json";
    for (auto _ : state) {
        // Read again in every iteration, because the template load it is compared with also starts
        // from the file.
        const std::string text = readAll(path);
        rapidjson::Document document;
        document.Parse(text.data(), text.size());
        if (document.HasParseError()) {
            state.SkipWithError("the description did not parse");
            break;
        }
        benchmark::DoNotOptimize(&document);
    }
}

// The description is read and the 100 media paths are made before the loop, so only the
// construction of ConfigUtils, its queries and its destruction are timed.
void BM_DynamicTimeline100(benchmark::State& state) {
    quietLog();
    const std::string text = readAll(templateFolder("dynamic_basic") + "/config.json");
    std::vector<ZuReplaceableAssetInfo> media(100);
    for (size_t i = 0; i < media.size(); ++i) media[i].mPath = "/media/photo_" + std::to_string(i) + ".jpg";
    for (auto _ : state) {
        const ConfigUtils timeline(text, media, false);
        if (timeline.orderedComps().empty()) {
            state.SkipWithError("no timeline was built");
            break;
        }
        benchmark::DoNotOptimize(timeline.durationFrames());
    }
    // Counts media rather than timelines: 10 iterations report 1000 items, so the rate reads as
    // media laid out per second.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * media.size()));
}

// ---- stickers beside a plain template ----

constexpr int kPlayerWidth = 1280;
constexpr int kPlayerHeight = 720;
constexpr int kStickers = 20;

// A folder under the temporary folder, removed with its files.
struct BenchFolder {
    // mkdtemp replaces the six X characters in place, so it needs the writable buffer of a named
    // string. If it fails, path stays empty and the destructor removes nothing.
    BenchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kybench-XXXXXX").string();
        path = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~BenchFolder() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code error;
        if (!path.empty()) std::filesystem::remove_all(path, error);
    }
    // Writes folder/name/config.json and returns the folder of it.
    std::string writeConfig(const std::string& name, const std::string& json) const {
        const std::filesystem::path folder = std::filesystem::path(path) / name;
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "config.json") << json;
        return folder.string();
    }
    std::string path;
};

// What every sticker shows, for as long as the root plays (so that both
// forms draw every composition on every frame): a white square over a
// half-transparent solid.
std::string stickerContent(const std::string& compName, const std::string& keyPrefix) {
    // The prefix goes in front of both asset keys. A sticker has a description of its own and
    // passes an empty one; the plain template holds all 20 pairs in one asset list and needs
    // "s0_", "s1_" and so on to keep them apart. The 50 pixel mark is anchored at its middle and
    // placed at the middle of the 200 pixel composition, so it covers 75 to 125 on both axes.
    return R"({"name": ")" + compName + R"(", "size": [200, 200], "duration": 250, "layers": [
        {"type": 1, "uuid": "back", "source": ")" +
           keyPrefix + R"(back", "range": [0, 0, 250]},
        {"type": 1, "uuid": "mark", "source": ")" +
           keyPrefix + R"(mark", "range": [0, 0, 250], "transform": {"a": [25, 25], "p": [100, 100]}}]})";
}

// Returns two asset objects without a comma before or after them, so the caller must supply the
// separators. The keys have to match the sources written by stickerContent for the same prefix.
std::string stickerAssets(const std::string& prefix, int index) {
    const std::string colour = index % 2 ? "#80FF8000" : "#C00080FF";
    return R"({"type": 4, "key": ")" + prefix + R"(back", "name": ")" + colour +
           R"(", "size": [200, 200]}, {"type": 4, "key": ")" + prefix +
           R"(mark", "name": "#FFFFFFFF", "size": [50, 50]})";
}

// Together with stickerY this lays the indexes out in rows of five. Index 7 is column 2, row 1: x
// = 40 + 2 * 250 = 540 and y = 40 + 1 * 165 = 205.
float stickerX(int index) {
    return 40.0f + static_cast<float>((index % 5) * 250);
}

float stickerY(int index) {
    return 40.0f + static_cast<float>((index / 5) * 165);
}

// A root made in code that plays 250 frames at 25 fps.
struct PlayerRoot {
    // root is given the address of config, so config must stay declared first: members are built
    // in that order and destroyed in reverse.
    PlayerRoot() : config(kPlayerWidth, kPlayerHeight, 25.0, 250, "player", 1), root(&config, false, 0, -1) {}
    // One frame, finished on the GPU.
    void draw(int64_t frame) {
        // The time wraps at the root's 250 frames, so a run of any length keeps drawing content:
        // frame 260 shows frame 10 again.
        root.setCurrentTime(TimeUnit(frame % 250, 25.0));
        root.renderFrame(GLTexture());
        // Without this wait an iteration could end with the drawing still queued, and the time
        // would cover little more than issuing the commands.
        openGLSuite()->glFinish();
    }
    Config config;
    RenderManager root;
};

// The order of the locals matters. The sticker manager is given raw pointers to the root and the
// configurations, so both are declared before it and destroyed after it. The configurations sit
// behind unique_ptr, so their addresses hold when the vector grows.
void BM_StickerTemplate20(benchmark::State& state) {
    quietLog();
    if (!kybench::ensureHeadlessContext()) {
        state.SkipWithError("no EGL context");
        return;
    }
    BenchFolder folder;
    std::vector<std::unique_ptr<Config>> configs;
    PlayerRoot player;
    StickerManager stickers(&player.root);
    for (int i = 0; i < kStickers; ++i) {
        const std::string json =
            R"({"type": 128, "version": "2.0.0", "fps": 25, "main": "main", "comps": [)" +
            stickerContent("main", "") + R"(], "assets": [)" + stickerAssets("", i) +
            R"(], "sticker": {"anchor": 1, "loop": true, "position": [)" + std::to_string(stickerX(i)) +
            ", " + std::to_string(stickerY(i)) + "]}}";
        configs.push_back(std::make_unique<Config>(folder.writeConfig("s" + std::to_string(i), json)));
        // An empty name means the sticker was refused. The run stops there, since fewer than 20
        // stickers would make the ratio compare unequal work.
        const std::string name = stickers.addSticker(configs.back().get(), 0, false);
        if (name.empty()) {
            state.SkipWithError("a sticker was refused");
            return;
        }
        stickers.setStickerVisible(name, true);
    }
    int64_t frame = 0;
    for (auto _ : state) {
        // Part of the timed frame, so the manager's own upkeep counts on the sticker side of the
        // ratio.
        stickers.processRemovals(false);
        player.draw(frame++);
    }
    state.counters["frames"] = static_cast<double>(frame);
}

// The same 20 compositions and layers as one plain template: the root's
// main composition shows each through a composition asset.
void BM_PlainTemplate20Layers(benchmark::State& state) {
    quietLog();
    if (!kybench::ensureHeadlessContext()) {
        state.SkipWithError("no EGL context");
        return;
    }
    BenchFolder folder;
    std::string comps;
    std::string assets;
    std::string layers;
    for (int i = 0; i < kStickers; ++i) {
        const std::string n = std::to_string(i);
        // For i = 3 this adds composition "sticker3", assets "s3_back", "s3_mark" and "s3", and
        // below it layer "l3". Each composition starts with a comma because the main one always
        // precedes it, while assets and layers leave it out for the first entry.
        comps += ", " + stickerContent("sticker" + n, "s" + n + "_");
        assets += (i ? ", " : "") + stickerAssets("s" + n + "_", i) + R"(, {"type": 3, "key": "s)" + n +
                  R"(", "name": "sticker)" + n + R"("})";
        // The anchor is the middle of the 200 pixel composition, so 100 is added to put its top
        // left corner at the sticker's position. Index 7 gets p = [640, 305] and starts at 540,
        // 205.
        layers += std::string(i ? ", " : "") + R"({"type": 4097, "uuid": "l)" + n + R"(", "source": "s)" + n +
                  R"(", "range": [0, 0, 250], "transform": {"a": [100, 100], "p": [)" +
                  std::to_string(stickerX(i) + 100) + ", " + std::to_string(stickerY(i) + 100) + "]}}";
    }
    const std::string json = R"({"type": 1, "version": "2.0.0", "fps": 25, "main": "main", "comps": [)"
                             R"({"name": "main", "size": [1280, 720], "duration": 250, "layers": [)" +
                             layers + "]}" + comps + R"(], "assets": [)" + assets + "]}";
    Config config(folder.writeConfig("plain", json));
    PlayerRoot player;
    // Built as the template player builds a plain template: the other
    // compositions registered, the main one loaded by the root, the assets,
    // then everything set up.
    rapidjson::Document document;
    // Parses the text the configuration hands out, not the json string above: loading rewrites
    // names, and the comparison with mainCompName needs the rewritten ones.
    document.Parse(config.templateJson().c_str());
    for (const rapidjson::Value& element : document["comps"].GetArray()) {
        const std::string name = element["name"].GetString();
        if (name == config.mainCompName()) {
            player.root.load(element, &config);
        } else {
            // The pointer is not kept here; the new composition is reached through the root by its
            // name, as the next line does.
            new RenderComp(&player.root, name);
            player.root.findComp(name)->load(element, &config);
        }
    }
    player.root.loadAssets(&config);
    for (const auto& entry : document["comps"].GetArray()) {
        // The lookup may give null, for instance for the main composition, whose layers were
        // loaded into the root itself; the root is set up after this loop.
        if (RenderComp* comp = player.root.findComp(entry["name"].GetString())) comp->setup();
    }
    player.root.setup();
    // Guards the ratio: a root with missing layers would draw faster and still report a time.
    if (player.root.layerCount() != static_cast<size_t>(kStickers)) {
        state.SkipWithError("the plain template did not load its layers");
        return;
    }
    int64_t frame = 0;
    for (auto _ : state) player.draw(frame++);
    state.counters["frames"] = static_cast<double>(frame);
}

// ---- the dynamic example, played by the template player ----

constexpr int64_t kExampleFrames = 345;

std::string examplePhoto() {
    return std::string(KY_FIXTURE_DIR) + "/player_photo.png";
}

// The start is written twice, then the length: rangeOf(35, 75) gives "[35, 35, 75]".
std::string rangeOf(int64_t start, int64_t frames) {
    return "[" + std::to_string(start) + ", " + std::to_string(start) + ", " + std::to_string(frames) + "]";
}

// The entrance (1 slot, 50 frames), segments A (1 slot, 75 frames, offset
// -15) and B (2 slots, 100 frames, offset -15, in front) and the exit (no
// slot, 40 frames, offset -10) at 1280 x 720; the slots fill and crop.
std::string dynamicExample() {
    std::string sources;
    std::string assets;
    const std::pair<const char*, int> slots[] = {{"e", 50}, {"a", 75}, {"b1", 100}, {"b2", 100}};
    // Each slot becomes a source composition holding one placeholder layer for a user photo, plus
    // an asset "slot_<name>" through which the entrance and segments refer to it. The lengths
    // equal those of the pieces that use them. Every asset ends with a comma, as the caption
    // always follows.
    for (const auto& [slot, frames] : slots) {
        const std::string n = slot;
        sources += std::string(sources.empty() ? "" : ", ") + R"({"name": "src_)" + n + R"(", "duration": )" +
                   std::to_string(frames) +
                   R"(, "layers": [{"type": 1, "ui_key": "_dynamic_img_", "range": )" + rangeOf(0, frames) +
                   "}]}";
        assets += R"({"key": "slot_)" + n + R"(", "type": 3, "name": "src_)" + n + R"("}, )";
    }
    return R"({"type": 2, "version": "2.0.0", "fps": 25, "size": [1280, 720], "expand": 0,
        "offsets": {"seg_a": -15, "seg_b": {"time": -15, "style": 1}, "exit": -10},
        "assets": [)" +
           assets + R"({"key": "caption", "type": 4, "name": "#FF336699", "size": [1280, 720]}],
        "sources": [)" +
           sources + R"(],
        "entrance": {"name": "entrance", "duration": 50, "layers": [{"type": 1, "source": "slot_e", "range": [0, 0, 50]}]},
        "segments": [
            {"name": "seg_a", "duration": 75, "layers": [{"type": 1, "source": "slot_a", "range": [0, 0, 75]}]},
            {"name": "seg_b", "duration": 100, "layers": [{"type": 1, "source": "slot_b1", "range": [0, 0, 100]},
                {"type": 1, "source": "slot_b2", "range": [0, 0, 100], "transform": {"s": [0.5, 0.5]}}]}],
        "exit": {"name": "exit", "duration": 40, "layers": [{"type": 1, "source": "caption", "range": [0, 0, 40]}]}})";
}

// What the player lays out for six photos, written as one plain template:
// every piece a composition of its own at its start, every slot a
// composition showing the photo scaled to cover it (320 x 180 into
// 1280 x 720: 4 times), segment B in front.
std::string plainExample() {
    std::string comps;
    std::string assets = R"({"key": "photo", "type": 1, "name": "player_photo.png", "size": [320, 180]},
        {"key": "caption", "type": 4, "name": "#FF336699", "size": [1280, 720]})";
    // Adds a composition and the asset "<name>_asset" that lets another composition show it. With
    // the photo's middle placed at the frame's middle and a scale of 4, its left edge falls at 640
    // - 160 * 4 = 0 and its top at 360 - 90 * 4 = 0.
    const auto slotComp = [&](const std::string& name, int frames) {
        comps += R"(, {"name": ")" + name + R"(", "duration": )" + std::to_string(frames) +
                 R"(, "layers": [{"type": 1, "source": "photo", "range": )" + rangeOf(0, frames) +
                 R"(, "transform": {"a": [160, 90], "p": [640, 360], "s": [4, 4]}}]})";
        assets += R"(, {"key": ")" + name + R"(_asset", "type": 3, "name": ")" + name + R"("})";
    };
    // Same scheme as slotComp, but the caller supplies the finished layer objects, already
    // separated by commas.
    const auto pieceComp = [&](const std::string& name, int frames, const std::string& layers) {
        comps += R"(, {"name": ")" + name + R"(", "duration": )" + std::to_string(frames) +
                 R"(, "layers": [)" + layers + "]}";
        assets += R"(, {"key": ")" + name + R"(_asset", "type": 3, "name": ")" + name + R"("})";
    };
    // extra lands inside the layer object just before its closing brace, so it must begin with a
    // comma when it is not empty.
    const auto shows = [](const std::string& key, int frames, const std::string& extra = "") {
        return R"({"type": 4097, "source": ")" + key + R"(", "range": )" + rangeOf(0, frames) + extra + "}";
    };
    slotComp("slot_e", 50);
    pieceComp("entrance", 50, shows("slot_e_asset", 50));
    // Segment A plays three times with a different photo slot each time, so each showing needs its
    // own pair of compositions. With one slot in the entrance and two in segment B, that makes the
    // six photos.
    for (const char* copy : {"a1", "a2", "a3"}) {
        slotComp(std::string("slot_") + copy, 75);
        pieceComp(copy, 75, shows(std::string("slot_") + copy + "_asset", 75));
    }
    slotComp("slot_b1", 100);
    slotComp("slot_b2", 100);
    pieceComp("b", 100,
              shows("slot_b1_asset", 100) + ", " +
                  shows("slot_b2_asset", 100, R"(, "transform": {"s": [0.5, 0.5]})"));
    pieceComp("exit", 40, R"({"type": 1, "source": "caption", "range": [0, 0, 40]})");
    std::string layers;
    // Each start is the previous piece's end plus the offset of the piece in dynamicExample: a1 at
    // 50 - 15 = 35, b at 110 - 15 = 95, a2 at 195 - 15 = 180, a3 at 255 - 15 = 240 and the exit at
    // 315 - 10 = 305. The exit's 40 frames end at 345, the length of the whole. A changed offset
    // or duration there has to be carried through this table.
    const std::tuple<const char*, int64_t, int> pieces[] = {{"b", 95, 100},  {"entrance", 0, 50},
                                                            {"a1", 35, 75},  {"a2", 180, 75},
                                                            {"a3", 240, 75}, {"exit", 305, 40}};
    for (const auto& [name, start, frames] : pieces) {
        layers += std::string(layers.empty() ? "" : ", ") + R"({"type": 4097, "source": ")" + name +
                  R"(_asset", "range": )" + rangeOf(start, frames) + "}";
    }
    return R"({"type": 1, "version": "2.0.0", "fps": 25, "main": "main", "comps": [{"name": "main", "size": [1280, 720],
        "duration": 345, "layers": [)" +
           layers + "]}" + comps + R"(], "assets": [)" + assets + "]}";
}

// A template player root, one frame of it finished on the GPU per call.
struct ExamplePlayer {
    // The media must reach the configuration before the context is built from it, which is why
    // root is a pointer filled in the body instead of a member initialised directly. Without media
    // the folder is played as a plain template. config is declared first, so it outlives the
    // context that was given its address.
    explicit ExamplePlayer(const std::string& folder, const std::vector<std::string>& media = {})
        : config(folder) {
        if (!media.empty()) config.setUserMedia(media, false);
        root = std::make_unique<RenderContext>(&config, false, 0, -1);
    }
    void draw(int64_t frame) {
        root->setCurrentTime(TimeUnit(frame % kExampleFrames, 25.0));
        root->renderFrame(GLTexture());
        openGLSuite()->glFinish();
    }
    Config config;
    std::unique_ptr<RenderContext> root;
};

void BM_DynamicExample1280x720(benchmark::State& state) {
    quietLog();
    if (!kybench::ensureHeadlessContext()) {
        state.SkipWithError("no EGL context");
        return;
    }
    BenchFolder folder;
    // The same photo fills all six slots, matching the plain form, where every slot shows the one
    // "photo" asset.
    ExamplePlayer player(folder.writeConfig("dynamic", dynamicExample()),
                         std::vector<std::string>(6, examplePhoto()));
    // Both forms must have the same 345 frames, since draw wraps at that number; the six results
    // stand for the six photos.
    if (player.root->frameCount() != static_cast<uint64_t>(kExampleFrames) ||
        player.root->constructResults().size() != 6) {
        state.SkipWithError("the dynamic example was not laid out (photo fixture missing?)");
        return;
    }
    int64_t frame = 0;
    for (auto _ : state) player.draw(frame++);
    state.counters["frames"] = static_cast<double>(frame);
}

void BM_PlainExample1280x720(benchmark::State& state) {
    quietLog();
    if (!kybench::ensureHeadlessContext()) {
        state.SkipWithError("no EGL context");
        return;
    }
    BenchFolder folder;
    // This local hides the function of the same name for the rest of the body. writeConfig has to
    // come first, since it creates the folder that the assets go into.
    const std::string templateFolder = folder.writeConfig("plain", plainExample());
    std::error_code error;
    std::filesystem::create_directories(templateFolder + "/assets", error);
    std::filesystem::copy_file(examplePhoto(), templateFolder + "/assets/player_photo.png", error);
    // Built only after the photo has been copied, because the description names it by file name
    // alone and the player gets nothing but the folder.
    ExamplePlayer player(templateFolder);
    // One layer for each entry in the pieces table of plainExample.
    if (player.root->layerCount() != 6) {
        state.SkipWithError("the plain example did not load its layers");
        return;
    }
    int64_t frame = 0;
    for (auto _ : state) player.draw(frame++);
    state.counters["frames"] = static_cast<double>(frame);
}

BENCHMARK(BM_TemplateLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RapidJsonParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DynamicTimeline100)->Unit(benchmark::kMicrosecond);
// The drawing benchmarks are judged by wall time: llvmpipe rasterises on threads of its own, whose
// work the main thread's CPU time leaves out. UseRealTime also adds "/real_time" to the
// benchmark's name.
BENCHMARK(BM_StickerTemplate20)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainTemplate20Layers)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DynamicExample1280x720)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainExample1280x720)->UseRealTime()->Unit(benchmark::kMillisecond);

// Initialising this constant runs the lambda before main, so the ratios are known when the
// benchmarks start; the value itself carries nothing. The names must equal the registered ones
// exactly, including the "/real_time" suffix where UseRealTime is set.
const bool kRatioRegistered = [] {
    kybench::RatioReporter::addRatio("template load / bare RapidJSON parse of its config.json",
                                     "BM_TemplateLoad", "BM_RapidJsonParse");
    kybench::RatioReporter::addRatio(
        "ms per frame, 1280 x 720: 20 stickers / the same layers as a plain template",
        "BM_StickerTemplate20/real_time", "BM_PlainTemplate20Layers/real_time");
    kybench::RatioReporter::addRatio(
        "ms per frame, 1280 x 720: the dynamic example for six photos / the same layers as a plain template",
        "BM_DynamicExample1280x720/real_time", "BM_PlainExample1280x720/real_time");
    return true;
}();

}  // namespace

// Kept outside the unnamed namespace, where a main function would not be the program's entry
// point.
KY_BENCHMARK_MAIN()
