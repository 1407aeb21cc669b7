// Filters on the 1920x1080 track: ms per frame with 1, 2, 4 and 8 active
// filters, each a half-strength solid look. All active filters are drawn in
// one pass of the track's effect composition, so the figure should stay
// flat (8 within 1.2x of 1). Each length beside the ffmpeg eq chain of the
// same length over the same frames (the colour chain's peer runs), and the
// textures made per frame after the warm-up as the counter
// "textures/frame".
#include <benchmark/benchmark.h>

#include <string>

#include "Render/Edit/KYZUFilterEffect.h"
#include "Render/Edit/KYZUMediaTrack.h"
#include "Render/Edit/KYZUResource.h"
#include "bench/effect_chain_bench/ChainBenchProject.h"
#include "bench/support/EffectFrames.h"
#include "bench/support/RatioReporter.h"
#include "tests/support/EffectPackages.h"
#include "tests/support/LogCapture.h"

using namespace KYEdit;

namespace {

constexpr int kLengths[] = {1, 2, 4, 8};

// A filter package of one solid at the track's size.
const std::string& lookPackage() {
    static kytest::EffectPackages packages;
    static const std::string folder = [] {
        kytest::PackageTemplate layout;
        layout.width = kybench::ChainBenchProject::kWidth;
        layout.height = kybench::ChainBenchProject::kHeight;
        layout.colour = "#FF8040";
        return packages.filter(layout);
    }();
    return folder;
}

void runFilters(benchmark::State& state, int length) {
    if (!kybench::ensureHeadlessContext()) return state.SkipWithError("no headless GL context");
    kytest::LogCapture quiet;
    kybench::ChainBenchProject project;
    if (!project.track()) return state.SkipWithError("the host texture made no track");
    const KYZUResource look(KYZUResourceTypeFilter, lookPackage());
    for (int i = 0; i < length; ++i) {
        KYZUFilterEffect* filter = project.track()->addFilterEffect(look, 10.0, -1, nullptr);
        if (!filter) return state.SkipWithError("the filter package did not load");
        filter->setAlpha(0.5f);
    }
    project.timeFrames(state);
}

const bool kRegistered = [] {
    std::string one;
    for (int length : kLengths) {
        const std::string n = std::to_string(length);
        const std::string chain = kybench::registerFrameBenchmark(
            "BM_FilterChain/" + n, [length](benchmark::State& s) { runFilters(s, length); });
        // Registered by the colour chain's file.
        const std::string peer = "BM_FFmpegEqChain/" + n + "/iterations:3/manual_time";
        kybench::RatioReporter::addRatio(n + " filters ms/frame (chain / ffmpeg eq chain)", chain, peer);
        if (length == 1) {
            one = chain;
        } else {
            kybench::RatioReporter::addRatio(n + " filters ms/frame (chain / 1 filter)", chain, one);
        }
    }
    return true;
}();

}  // namespace
