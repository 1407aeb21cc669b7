// The render graph without drawing: a 200-layer composition loaded from its
// template JSON, the world matrices of 200 layers in parent chains of depth
// 8 at one frame, and a deep clone of that composition. Each stands beside
// the floor of the same work: a bare RapidJSON parse of the text, the plain
// matrix arithmetic of the chains, and loading the composition again.
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <memory>
#include <string>
#include <vector>

#include "Render/Core/EulerAngles.h"
#include "Render/Core/Mat4.h"
#include "Render/Core/Quaternion.h"
#include "Render/Graph/RenderComp.h"
#include "Render/Graph/RenderLayer.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Template/Config.h"
#include "Render/log/corelog.h"
#include "bench/support/RatioReporter.h"

using namespace KYVideoEngine::Core;

namespace {

constexpr int kLayers = 200;
constexpr int kDepth = 8;

// 200 audio-video layers over one solid, each in a parent chain of depth 8,
// with a static transform, an opacity and a range.
std::string compositionJson() {
    std::string json = R"({"fps": 25, "duration": 250, "size": [1920, 1080], "layers": [)";
    for (int i = 0; i < kLayers; ++i) {
        const std::string parent = i % kDepth == 0 ? "" : "\"parent\": \"L" + std::to_string(i - 1) + "\", ";
        json += std::string(i ? "," : "") + "{\"type\": 1, \"uuid\": \"L" + std::to_string(i) + "\", " +
                parent + "\"source\": \"solid\", \"range\": [0, 250], \"blend\": " + std::to_string(i % 5) +
                ", \"transform\": {\"a\": [50, 50], \"p\": [" + std::to_string(10 + i % 37) + ", " +
                std::to_string(20 + i % 11) + "], \"s\": [1.01, 0.99], \"r\": " + std::to_string(i % 13) +
                ", \"t\": 0.9}}";
    }
    return json + "]}";
}

// A valid root with one solid source; quiet, so that the log does not time.
class Graph {
public:
    Graph() : mLevel(logLevel()), mConfig(1920, 1080, 25.0, 250, "bench", 8), mRoot(&mConfig, false, 0, -1) {
        setLogLevel(0);
        mRoot.addSolidSource(Color(1, 0, 0, 1), 100, 100, "solid", "");
        mDocument.Parse(mJson.c_str());
    }
    ~Graph() { setLogLevel(mLevel); }
    RenderComp* load(const std::string& name) {
        auto* comp = new RenderComp(&mRoot, name);
        comp->load(mDocument, &mConfig);
        comp->setup();
        return comp;
    }
    RenderManager& root() { return mRoot; }
    const std::string& json() const { return mJson; }

private:
    int mLevel;
    std::string mJson = compositionJson();
    Config mConfig;
    RenderManager mRoot;
    rapidjson::Document mDocument;
};

void BM_LoadComposition(benchmark::State& state) {
    Graph graph;
    rapidjson::Document document;
    for (auto _ : state) {
        document.Parse(graph.json().c_str());
        auto* comp = new RenderComp(&graph.root(), "loaded");
        comp->load(document, nullptr);
        comp->setup();
        benchmark::DoNotOptimize(comp);
        graph.root().removeComp("loaded", true);
    }
}
BENCHMARK(BM_LoadComposition)->Unit(benchmark::kMillisecond);

void BM_ParseCompositionJson(benchmark::State& state) {
    const std::string json = compositionJson();
    for (auto _ : state) {
        rapidjson::Document document;
        document.Parse(json.c_str());
        benchmark::DoNotOptimize(document.IsObject());
    }
}
BENCHMARK(BM_ParseCompositionJson)->Unit(benchmark::kMillisecond);

void BM_WorldMatrices(benchmark::State& state) {
    Graph graph;
    RenderComp* comp = graph.load("chains");
    comp->setCurrentTime(TimeUnit(int64_t{10}, 25.0));
    const std::vector<RenderLayer*> layers = comp->layers();
    for (auto _ : state) {
        for (RenderLayer* layer : layers) benchmark::DoNotOptimize(layer->worldMatrix(false));
    }
    state.SetItemsProcessed(state.iterations() * kLayers);
}
BENCHMARK(BM_WorldMatrices)->Unit(benchmark::kMicrosecond);

// The arithmetic alone: every layer composes its keyframe matrix, takes it
// to GL space and multiplies up its chain, with nothing looked up or cached.
void BM_PlainMatrixChains(benchmark::State& state) {
    const Mat4 toCenter = Mat4::topLeftToCenter(1920, 1080);
    Mat4 fromCenter;
    Mat4::invert(toCenter, fromCenter);
    std::vector<Mat4> locals(kLayers);
    for (int i = 0; i < kLayers; ++i) {
        Quaternion q;
        q.setFromEuler(EulerAngles(0, 0, static_cast<float>(i % 13) * 0.01745f, EulerAngles::kXYZ));
        locals[i].composeWithAnchor(Vec3(50, 50, 0), Vec3(10 + i % 37, 20 + i % 11, 0), q,
                                    Vec3(1.01f, 0.99f, 1));
    }
    for (auto _ : state) {
        for (int i = 0; i < kLayers; ++i) {
            Mat4 world = toCenter * locals[i] * fromCenter;
            for (int up = i - 1; up >= i - i % kDepth; --up)
                world = toCenter * locals[up] * fromCenter * world;
            benchmark::DoNotOptimize(world);
        }
    }
    state.SetItemsProcessed(state.iterations() * kLayers);
}
BENCHMARK(BM_PlainMatrixChains)->Unit(benchmark::kMicrosecond);

void BM_DeepClone(benchmark::State& state) {
    Graph graph;
    RenderComp* comp = graph.load("original");
    for (auto _ : state) {
        RenderComp::KeyMap keys;
        const std::string name = graph.root().cloneComp(comp, keys);
        benchmark::DoNotOptimize(name);
        state.PauseTiming();
        graph.root().removeComp(name, true);
        for (const auto& entry : keys) graph.root().removeSource(entry.second, true);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DeepClone)->Unit(benchmark::kMillisecond);

void BM_ReloadComposition(benchmark::State& state) {
    Graph graph;
    for (auto _ : state) {
        RenderComp* comp = graph.load("reloaded");
        benchmark::DoNotOptimize(comp);
        state.PauseTiming();
        graph.root().removeComp("reloaded", true);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReloadComposition)->Unit(benchmark::kMillisecond);

const bool kRatiosRegistered = [] {
    kybench::RatioReporter::addRatio("200-layer composition: load from JSON / bare JSON parse",
                                     "BM_LoadComposition", "BM_ParseCompositionJson");
    kybench::RatioReporter::addRatio("world matrices of 200 layers, chains of 8: graph / plain arithmetic",
                                     "BM_WorldMatrices", "BM_PlainMatrixChains");
    kybench::RatioReporter::addRatio("200-layer composition: deep clone / load again from parsed JSON",
                                     "BM_DeepClone", "BM_ReloadComposition");
    return true;
}();

}  // namespace

KY_BENCHMARK_MAIN()
