// Colour adjustments (the generic effect of type 0) on a 1920x1080 track:
// ms per frame with 0, 1, 2, 4 and 8 of them (0: one adjustment whose
// values are all zero, which the chain skips) beside the bare track without
// any, and beside ffmpeg running an eq chain of the same length over the
// same frames; each adjustment brightens and adds contrast, as each eq
// does. The GL textures made per frame after the warm-up are the counter
// "textures/frame" (a chain of any length should make none).
#include <benchmark/benchmark.h>

#include <string>

#include "Render/Edit/KYZUGenericEffect.h"
#include "Render/Edit/KYZUMediaTrack.h"
#include "bench/effect_chain_bench/ChainBenchProject.h"
#include "bench/support/EffectFrames.h"
#include "bench/support/PeerCommand.h"
#include "bench/support/RatioReporter.h"
#include "tests/support/LogCapture.h"

using namespace KYEdit;

namespace {

constexpr int kLengths[] = {0, 1, 2, 4, 8};

void runBareTrack(benchmark::State& state) {
    if (!kybench::ensureHeadlessContext()) return state.SkipWithError("no headless GL context");
    kytest::LogCapture quiet;
    kybench::ChainBenchProject project;
    if (!project.track()) return state.SkipWithError("the host texture made no track");
    project.timeFrames(state);
}

void runColourChain(benchmark::State& state, int length) {
    if (!kybench::ensureHeadlessContext()) return state.SkipWithError("no headless GL context");
    kytest::LogCapture quiet;
    kybench::ChainBenchProject project;
    if (!project.track()) return state.SkipWithError("the host texture made no track");
    for (int i = 0; i < (length == 0 ? 1 : length); ++i) {
        KYZUGenericEffect* adjust = project.track()->addGenericEffect(0, 10.0, -1, nullptr);
        if (!adjust) return state.SkipWithError("no colour adjustment");
        if (length == 0) continue;
        adjust->setFloatAttribute("brightness", 0.05f);
        adjust->setFloatAttribute("contrast", 0.1f);
    }
    project.timeFrames(state);
}

std::string eqChain(int length) {
    if (length == 0) return "null";
    std::string filters;
    for (int i = 0; i < length; ++i) filters += std::string(i ? "," : "") + "eq=brightness=0.05:contrast=1.1";
    return filters;
}

void runPeer(benchmark::State& state, int length) {
    if (!kybench::haveProgram("ffmpeg")) return state.SkipWithError("ffmpeg not installed");
    if (kybench::chainPeerFrames().empty())
        return state.SkipWithError("the peer's frames could not be written");
    kybench::timePeerFrames(state, kybench::chainPeerCommand(eqChain(length)),
                            kybench::chainPeerFrameCount());
}

const bool kRegistered = [] {
    const std::string bare = kybench::registerFrameBenchmark("BM_BareTrack", runBareTrack);
    std::string one;
    for (int length : kLengths) {
        const std::string n = std::to_string(length);
        const std::string chain = kybench::registerFrameBenchmark(
            "BM_ColourChain/" + n, [length](benchmark::State& s) { runColourChain(s, length); });
        const std::string peer = kybench::registerPeerBenchmark(
            "BM_FFmpegEqChain/" + n, [length](benchmark::State& s) { runPeer(s, length); });
        kybench::RatioReporter::addRatio(n + " colour adjustments ms/frame (chain / ffmpeg eq chain)", chain,
                                         peer);
        if (length == 0) {
            kybench::RatioReporter::addRatio("0 colour adjustments ms/frame (chain / bare track)", chain,
                                             bare);
        } else if (length == 1) {
            one = chain;
        } else {
            kybench::RatioReporter::addRatio(n + " colour adjustments ms/frame (chain / 1 adjustment)", chain,
                                             one);
        }
    }
    return true;
}();

}  // namespace
