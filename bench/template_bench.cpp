// Template configuration: loading the largest fixture template (file read,
// parse, name prefixing, asset records, serialising the rewritten
// description) beside a bare RapidJSON parse of the same file in the same
// run; and the dynamic timeline laid out for 100 user media. Drawn on
// llvmpipe (headless EGL): a template with 20 stickers at 1280 x 720 beside
// the same layers built as a plain template.
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Render/GL/OpenGLSuite.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Template/Config.h"
#include "Render/Template/ConfigUtils.h"
#include "Render/Template/StickerManager.h"
#include "Render/log/corelog.h"
#include "bench/support/RatioReporter.h"
#include "bench/support/RawGLFrame.h"

using namespace KYVideoEngine::Core;

namespace {

std::string templateFolder(const char* name) {
    return std::string(KY_SOURCE_DIR) + "/tests/data/templates/" + name;
}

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
        const Config config(folder);
        if (!config.isValid()) {
            state.SkipWithError("the template did not load");
            break;
        }
        benchmark::DoNotOptimize(config.templateJson().data());
    }
}

void BM_RapidJsonParse(benchmark::State& state) {
    const std::string path = templateFolder("plain_large") + "/config.json";
    for (auto _ : state) {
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
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * media.size()));
}

// ---- stickers beside a plain template ----

constexpr int kPlayerWidth = 1280;
constexpr int kPlayerHeight = 720;
constexpr int kStickers = 20;

// A folder under the temporary folder, removed with its files.
struct BenchFolder {
    BenchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kybench-XXXXXX").string();
        path = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~BenchFolder() {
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
    return R"({"name": ")" + compName + R"(", "size": [200, 200], "duration": 250, "layers": [
        {"type": 1, "uuid": "back", "source": ")" +
           keyPrefix + R"(back", "range": [0, 0, 250]},
        {"type": 1, "uuid": "mark", "source": ")" +
           keyPrefix + R"(mark", "range": [0, 0, 250], "transform": {"a": [25, 25], "p": [100, 100]}}]})";
}

std::string stickerAssets(const std::string& prefix, int index) {
    const std::string colour = index % 2 ? "#80FF8000" : "#C00080FF";
    return R"({"type": 4, "key": ")" + prefix + R"(back", "name": ")" + colour +
           R"(", "size": [200, 200]}, {"type": 4, "key": ")" + prefix +
           R"(mark", "name": "#FFFFFFFF", "size": [50, 50]})";
}

float stickerX(int index) {
    return 40.0f + static_cast<float>((index % 5) * 250);
}

float stickerY(int index) {
    return 40.0f + static_cast<float>((index / 5) * 165);
}

// A root made in code that plays 250 frames at 25 fps.
struct PlayerRoot {
    PlayerRoot() : config(kPlayerWidth, kPlayerHeight, 25.0, 250, "player", 1), root(&config, false, 0, -1) {}
    // One frame, finished on the GPU.
    void draw(int64_t frame) {
        root.setCurrentTime(TimeUnit(frame % 250, 25.0));
        root.renderFrame(GLTexture());
        openGLSuite()->glFinish();
    }
    Config config;
    RenderManager root;
};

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
        const std::string name = stickers.addSticker(configs.back().get(), 0, false);
        if (name.empty()) {
            state.SkipWithError("a sticker was refused");
            return;
        }
        stickers.setStickerVisible(name, true);
    }
    int64_t frame = 0;
    for (auto _ : state) {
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
        comps += ", " + stickerContent("sticker" + n, "s" + n + "_");
        assets += (i ? ", " : "") + stickerAssets("s" + n + "_", i) + R"(, {"type": 3, "key": "s)" + n +
                  R"(", "name": "sticker)" + n + R"("})";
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
    document.Parse(config.templateJson().c_str());
    for (const rapidjson::Value& element : document["comps"].GetArray()) {
        const std::string name = element["name"].GetString();
        if (name == config.mainCompName()) {
            player.root.load(element, &config);
        } else {
            new RenderComp(&player.root, name);
            player.root.findComp(name)->load(element, &config);
        }
    }
    player.root.loadAssets(&config);
    for (const auto& entry : document["comps"].GetArray()) {
        if (RenderComp* comp = player.root.findComp(entry["name"].GetString())) comp->setup();
    }
    player.root.setup();
    if (player.root.layerCount() != static_cast<size_t>(kStickers)) {
        state.SkipWithError("the plain template did not load its layers");
        return;
    }
    int64_t frame = 0;
    for (auto _ : state) player.draw(frame++);
    state.counters["frames"] = static_cast<double>(frame);
}

BENCHMARK(BM_TemplateLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RapidJsonParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DynamicTimeline100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StickerTemplate20)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainTemplate20Layers)->UseRealTime()->Unit(benchmark::kMillisecond);

const bool kRatioRegistered = [] {
    kybench::RatioReporter::addRatio("template load / bare RapidJSON parse of its config.json",
                                     "BM_TemplateLoad", "BM_RapidJsonParse");
    kybench::RatioReporter::addRatio(
        "ms per frame, 1280 x 720: 20 stickers / the same layers as a plain template",
        "BM_StickerTemplate20/real_time", "BM_PlainTemplate20Layers/real_time");
    return true;
}();

}  // namespace

KY_BENCHMARK_MAIN()
