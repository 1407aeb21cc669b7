// Template configuration: loading the largest fixture template (file read,
// parse, name prefixing, asset records, serialising the rewritten
// description) beside a bare RapidJSON parse of the same file in the same
// run; and the dynamic timeline laid out for 100 user media.
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Render/Template/Config.h"
#include "Render/Template/ConfigUtils.h"
#include "Render/log/corelog.h"
#include "bench/support/RatioReporter.h"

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

BENCHMARK(BM_TemplateLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RapidJsonParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DynamicTimeline100)->Unit(benchmark::kMicrosecond);

const bool kRatioRegistered = [] {
    kybench::RatioReporter::addRatio("template load / bare RapidJSON parse of its config.json",
                                     "BM_TemplateLoad", "BM_RapidJsonParse");
    return true;
}();

}  // namespace

KY_BENCHMARK_MAIN()
