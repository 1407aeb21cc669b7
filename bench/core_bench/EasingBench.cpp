// Easing curves are evaluated for every animated value on every frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Render/Core/ProgressInterpolator.h"

using namespace KYVideoEngine::Core;

namespace {

constexpr int kSamples = 256;

// One curve, by number, over a sweep of progress values through the virtual call.
void BM_EasingCurve(benchmark::State& state) {
    const auto curve = createInterpolator(static_cast<unsigned>(state.range(0)));
    state.SetLabel(interpolatorTypeName(static_cast<unsigned>(state.range(0))));
    for (auto _ : state) {
        float sum = 0.0f;
        for (int i = 0; i < kSamples; ++i)
            sum += curve->interpolate(static_cast<float>(i) * (1.0f / kSamples));
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kSamples);
}
BENCHMARK(BM_EasingCurve)->DenseRange(0, static_cast<int>(kInterpolatorTypeCount) - 1);

// All 32 curves in turn, as a frame with keyframes of mixed curves sees them.
void BM_EasingAllCurves(benchmark::State& state) {
    std::vector<std::unique_ptr<ProgressInterpolator>> curves;
    for (unsigned type = 0; type < kInterpolatorTypeCount; ++type) curves.push_back(createInterpolator(type));
    for (auto _ : state) {
        float sum = 0.0f;
        for (int i = 0; i < kSamples; ++i) {
            sum += curves[i % kInterpolatorTypeCount]->interpolate(static_cast<float>(i) * (1.0f / kSamples));
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kSamples);
}
BENCHMARK(BM_EasingAllCurves);

}  // namespace
