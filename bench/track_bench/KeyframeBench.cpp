// A render track asks its four keyframe managers (opacity, position, scale,
// rotation) for their values once per prepared frame. Beside that, the same
// easing calls and mixes made directly on plain arrays: the figure the
// managers' lock, map and variant values add to.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "Render/Core/ProgressInterpolator.h"
#include "Render/Edit/keyframes/KYKeyframeManagerImpl.h"
#include "bench/support/RatioReporter.h"

using namespace KYEdit;

namespace {

// Eight keyframes per property over 8 s, with mixed curves; frames at 25 fps
// sweep the whole span.
constexpr int kKeyframes = 8;
constexpr int64_t kSpanMs = 1000;
constexpr int kFrames = 200;
constexpr int64_t kFrameMs = 40;
constexpr int kCurves[kKeyframes] = {1, 4, 7, 16, 21, 24, 28, 31};

float numberAt(int property, int k) {
    return static_cast<float>(property * 10 + k % 3);
}

KYZUVec2 vectorAt(int property, int k) {
    return KYZUVec2{static_cast<float>(property * 100 + k * 7), static_cast<float>(k * 3)};
}

bool isVector(int property) {
    return property == 1 || property == 2;
}

void fill(KYKeyframeManagerImpl& manager, int property) {
    for (int k = 0; k < kKeyframes; ++k) {
        const KYZUVariant value =
            isVector(property) ? KYZUVariant(vectorAt(property, k)) : KYZUVariant(numberAt(property, k));
        manager.addKeyframe(k * kSpanMs, value, kCurves[(k + property) % kKeyframes]);
    }
}

void BM_KeyframedTransform(benchmark::State& state) {
    std::vector<std::unique_ptr<KYKeyframeManagerImpl>> managers;
    for (int property = 0; property < 4; ++property) {
        managers.push_back(std::make_unique<KYKeyframeManagerImpl>(nullptr));
        fill(*managers.back(), property);
    }
    int frame = 0;
    for (auto _ : state) {
        const int64_t key = (frame++ % kFrames) * kFrameMs;
        for (auto& manager : managers) {
            KYZUVariant value = manager->valueAt(key);
            benchmark::DoNotOptimize(value);
        }
    }
    state.SetLabel("4 properties, 8 keyframes each");
}
BENCHMARK(BM_KeyframedTransform);

// The same spans, curves and mixes without the manager: keys in a sorted
// array, values as floats, the span found by binary search.
struct DirectProperty {
    std::vector<int64_t> keys;
    std::vector<std::array<float, 2>> values;
    std::vector<std::unique_ptr<KYVideoEngine::Core::ProgressInterpolator>> curves;
    bool vector = false;
};

void BM_DirectEasingAndMix(benchmark::State& state) {
    std::vector<DirectProperty> properties(4);
    for (int property = 0; property < 4; ++property) {
        DirectProperty& p = properties[property];
        p.vector = isVector(property);
        for (int k = 0; k < kKeyframes; ++k) {
            p.keys.push_back(k * kSpanMs);
            const KYZUVec2 v = vectorAt(property, k);
            p.values.push_back(p.vector ? std::array<float, 2>{v.x, v.y}
                                        : std::array<float, 2>{numberAt(property, k), 0.0f});
            p.curves.push_back(KYVideoEngine::Core::createInterpolator(kCurves[(k + property) % kKeyframes]));
        }
    }
    int frame = 0;
    for (auto _ : state) {
        const int64_t key = (frame++ % kFrames) * kFrameMs;
        for (const DirectProperty& p : properties) {
            std::array<float, 2> out{};
            if (key <= p.keys.front()) {
                out = p.values.front();
            } else if (key >= p.keys.back()) {
                out = p.values.back();
            } else {
                const size_t next = std::lower_bound(p.keys.begin(), p.keys.end(), key) - p.keys.begin();
                const size_t prev = next - 1;
                const float progress =
                    static_cast<float>(key - p.keys[prev]) / static_cast<float>(p.keys[next] - p.keys[prev]);
                const float eased = p.curves[prev]->interpolate(progress);
                for (int c = 0; c < (p.vector ? 2 : 1); ++c)
                    out[c] = p.values[prev][c] * (1.0f - eased) + p.values[next][c] * eased;
            }
            benchmark::DoNotOptimize(out);
        }
    }
    state.SetLabel("the same easing calls and mixes, direct");
}
BENCHMARK(BM_DirectEasingAndMix);

const bool kRatioRegistered = [] {
    kybench::RatioReporter::addRatio("ns per track and frame, 4 keyframed properties / direct easing and mix",
                                     "BM_KeyframedTransform", "BM_DirectEasingAndMix");
    return true;
}();

}  // namespace
