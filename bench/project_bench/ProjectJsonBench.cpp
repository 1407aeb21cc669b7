// The project JSON of a 200-track project (texture tracks in ten groups,
// each with position and opacity keyframes): writing it and building a
// project back from the text, beside a bare RapidJSON parse and write of the
// same text; and resetEditSize of that project on the GL context, beside a
// new edit manager built from the same text (the resize writes, parses and
// rebuilds in place).
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdint>
#include <memory>
#include <string>

#include "Render/Edit/KYZUEditManager.h"
#include "Render/Edit/KYZUMediaTrack.h"
#include "Render/Edit/KYZUResource.h"
#include "Render/Edit/KYZUTrackGroup.h"
#include "Render/Edit/KYZUVariant.h"
#include "Render/Edit/project/KYEditManagerInternal.h"
#include "Render/GL/OpenGLSuite.h"
#include "bench/support/RatioReporter.h"
#include "bench/support/RawGLFrame.h"
#include "tests/support/LogCapture.h"

using namespace KYEdit;

namespace {

// Twenty tracks fall to each group. The ratio titles at the end of the file spell out the 200, so
// a new count must be written there too.
constexpr int kTracks = 200;
constexpr int kGroups = 10;

KYZUOptions projectOptions(int width, int height) {
    KYZUOptions options(width, height, 25);
    options.setEnableAudio(false);
    return options;
}

// The bench project, made once: its text and the texture its tracks show.
struct BenchProject {
    uint32_t texture = 0;
    std::string json;
};

// The static local runs its lambda on the first call only, and that run makes a GL texture. A
// context must therefore be current by then, which is why each benchmark calls ready() before it
// comes here. The manager that builds the project ends with the lambda; what remains is the text
// and the texture name.
const BenchProject& benchProject() {
    static const BenchProject made = [] {
        BenchProject project;
        project.texture = kybench::makeRgbaTexture(64, 64);
        KYZUEditManager manager(projectOptions(1920, 1080), false, 0, -1);
        manager.setDurationInFrame(25 * 60);
        for (int g = 0; g < kGroups; ++g) manager.addGroupAtIndex(g);
        const KYZUResource texture(project.texture, 64, 64, false);
        for (int i = 0; i < kTracks; ++i) {
            KYZUMediaTrack* track = manager.createMediaTrack(texture, 3.0, nullptr);
            // Track 199 gets x = 1791, so with 200 tracks the modulo never wraps and each track
            // has its own x.
            const float x = static_cast<float>(i * 9 % 1920);
            track->setPosition(x, 540.0f);
            // Property 1 takes a two-component value and property 0 a single float. Here x stays
            // put while y runs from 100 to 900.
            track->addKeyframe(1, 0, KYZUVariant(KYZUVec2{x, 100.0f}), KYZUProgressInterpolatorLinear);
            track->addKeyframe(1, 2000, KYZUVariant(KYZUVec2{x, 900.0f}), KYZUProgressInterpolatorLinear);
            track->addKeyframe(0, 0, KYZUVariant(0.0f), KYZUProgressInterpolatorLinear);
            track->addKeyframe(0, 500, KYZUVariant(1.0f), KYZUProgressInterpolatorLinear);
            // Tracks are dealt out to the groups in turn, and each full round starts 3.0 later:
            // track 37 goes to group 7 at 9.0. The last round starts at 57.0 and, with tracks 3.0
            // long, ends at 60.0.
            manager.groupAtIndex(i % kGroups)->addTrackById(track->uuid(), (i / kGroups) * 3.0);
        }
        // Taken last, so that the text holds the keyframes and the group placements as well.
        project.json = manager.internal()->projectJson();
        return project;
    }();
    return made;
}

// SkipWithError does not leave the benchmark function, so a caller has to return at once when this
// gives false.
bool ready(benchmark::State& state) {
    if (!kybench::ensureHeadlessContext()) {
        state.SkipWithError("no headless GL context");
        return false;
    }
    return true;
}

void BM_ProjectJsonWriteAndRead(benchmark::State& state) {
    if (!ready(state)) return;
    kytest::LogCapture quiet;
    KYZUEditManager manager(projectOptions(1920, 1080), benchProject().json, false, 0, -1);
    for (auto _ : state) {
        const std::string text = manager.internal()->projectJson();
        // The copy is declared inside the loop, so tearing it down is part of the measured time
        // along with building it.
        KYZUEditManager copy(projectOptions(1920, 1080), text, false, 0, -1);
        benchmark::DoNotOptimize(copy.tracks().size());
    }
    state.counters["bytes"] = static_cast<double>(benchProject().json.size());
}

void BM_RapidJsonWriteAndParse(benchmark::State& state) {
    // RapidJSON itself needs no GL context, but the first benchProject() call does, and this
    // benchmark may be the only one selected.
    if (!ready(state)) return;
    rapidjson::Document document;
    // Parsed once outside the loop, so that each iteration writes first and then parses, in the
    // same order as BM_ProjectJsonWriteAndRead.
    document.Parse(benchProject().json.c_str(), benchProject().json.size());
    for (auto _ : state) {
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        document.Accept(writer);
        rapidjson::Document again;
        again.Parse(buffer.GetString(), buffer.GetSize());
        benchmark::DoNotOptimize(again.IsObject());
    }
}

void BM_ResetEditSize(benchmark::State& state) {
    if (!ready(state)) return;
    kytest::LogCapture quiet;
    KYZUEditManager manager(projectOptions(1920, 1080), benchProject().json, false, 0, -1);
    bool wide = true;
    for (auto _ : state) {
        // Flipped before use: the manager starts at 1920x1080, so the first resize goes to
        // 1280x720 and every later one changes the size again. No iteration asks for the size
        // already set.
        wide = !wide;
        manager.resetEditSize(wide ? 1920 : 1280, wide ? 1080 : 720, false);
        // Waits for the queued GL work, so that it counts in the iteration that caused it.
        KYVideoEngine::Core::openGLSuite()->glFinish();
    }
    // Checked once after the loop, outside the timing, so that a resize that drops tracks is
    // reported as an error and not as a fast result.
    if (manager.tracks().size() != kTracks) state.SkipWithError("the resize lost tracks");
}

void BM_NewManagerFromJson(benchmark::State& state) {
    if (!ready(state)) return;
    kytest::LogCapture quiet;
    for (auto _ : state) {
        // Built at 1280x720, the smaller of the two sizes BM_ResetEditSize switches between.
        KYZUEditManager manager(projectOptions(1280, 720), benchProject().json, false, 0, -1);
        KYVideoEngine::Core::openGLSuite()->glFinish();
        benchmark::DoNotOptimize(manager.tracks().size());
    }
}

BENCHMARK(BM_ProjectJsonWriteAndRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RapidJsonWriteAndParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResetEditSize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NewManagerFromJson)->Unit(benchmark::kMillisecond);

// Initialising this constant registers the ratios without a call from main. The names passed must
// match the registered benchmark names exactly.
const bool kRatioRegistered = [] {
    kybench::RatioReporter::addRatio(
        "200-track project JSON written and read back / bare RapidJSON write and parse",
        "BM_ProjectJsonWriteAndRead", "BM_RapidJsonWriteAndParse");
    kybench::RatioReporter::addRatio(
        "resetEditSize of the 200-track project / a new edit manager from its JSON", "BM_ResetEditSize",
        "BM_NewManagerFromJson");
    return true;
}();

}  // namespace
