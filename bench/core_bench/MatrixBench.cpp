// Per-frame matrix work of a layer (compose, decompose, invert) and colour
// text parsing, which template loading does for every colour value.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Render/Core/Color.h"
#include "Render/Core/Mat4.h"

using namespace KYVideoEngine::Core;

namespace {

// Gives the decompose and invert benchmarks a matrix with everything in it: an anchor, a
// translation, a rotation and an uneven scale whose x is negative, so the matrix also mirrors.
Mat4 layerMatrix() {
    Mat4 m;
    m.composeWithAnchor(Vec3(960, 540, 0), Vec3(100, 200, 30),
                        Quaternion(Vec3(0.2f, 0.3f, 1), 0.7f).normalize(), Vec3(-1.5f, 2, 1));
    return m;
}

void BM_Mat4Compose(benchmark::State& state) {
    Vec3 position(100, 200, 30);
    const Quaternion rotation = Quaternion(Vec3(0.2f, 0.3f, 1), 0.7f).normalize();
    Mat4 m;
    for (auto _ : state) {
        // Makes the compiler take position as changed on each pass; with all inputs constant it
        // could compose once, outside the loop.
        benchmark::DoNotOptimize(position);
        m.composeWithAnchor(Vec3(960, 540, 0), position, rotation, Vec3(1.5f, 2, 1));
        benchmark::DoNotOptimize(m);
    }
}
BENCHMARK(BM_Mat4Compose);

void BM_Mat4Decompose(benchmark::State& state) {
    Mat4 m = layerMatrix();
    Vec3 position, scale;
    Quaternion rotation;
    for (auto _ : state) {
        benchmark::DoNotOptimize(m);
        // The anchor has to be the one layerMatrix() composed with, as the split into position,
        // rotation and scale depends on it.
        Mat4::decomposeWithAnchor(m, Vec3(960, 540, 0), position, rotation, scale);
        benchmark::DoNotOptimize(position);
        benchmark::DoNotOptimize(rotation);
        benchmark::DoNotOptimize(scale);
    }
}
BENCHMARK(BM_Mat4Decompose);

void BM_Mat4Invert(benchmark::State& state) {
    Mat4 m = layerMatrix();
    Mat4 inverse;
    for (auto _ : state) {
        benchmark::DoNotOptimize(m);
        // Both the returned value and the inverse are kept, so neither part of the work can be
        // dropped.
        benchmark::DoNotOptimize(Mat4::invert(m, inverse));
        benchmark::DoNotOptimize(inverse);
    }
}
BENCHMARK(BM_Mat4Invert);

void BM_ColorFromString(benchmark::State& state) {
    // Four well-formed lengths and two malformed texts, so the time is an average over accepted
    // and rejected input.
    const std::vector<std::string> texts = {"#FF8000", "#80FF8000", "#F80", "#8F80", "not a colour", "#12zz"};
    size_t i = 0;
    for (auto _ : state) {
        Color c(texts[i]);
        benchmark::DoNotOptimize(c);
        // Wraps by comparison, 5 going back to 0, which keeps a division out of the timed loop.
        i = i + 1 == texts.size() ? 0 : i + 1;
    }
}
BENCHMARK(BM_ColorFromString);

void BM_ColorToString(benchmark::State& state) {
    const Color c(1, 0.5f, 0.25f, 0.75f);
    for (auto _ : state) benchmark::DoNotOptimize(c.toString(true));
}
BENCHMARK(BM_ColorToString);

}  // namespace
