/*
 * Pairs an effect's benchmark with a raw GL pass or an ffmpeg command line and asks for the ratio
 * of the two. The pairing works on exact run names, so the names registered and the names given to
 * RatioReporter have to agree.
 */
#include "bench/support/EffectBenchRuns.h"

#include "bench/support/EffectFrames.h"
#include "bench/support/PeerCommand.h"
#include "bench/support/RatioReporter.h"
#include "bench/support/RawGLFrame.h"

namespace kybench {

const PeerFrames& peerFrames(const char* program, int width, int height, int count) {
    // Built by the first call only: later calls return the same set, whatever program, size or
    // count they pass.
    static const PeerFrames files = [&] {
        PeerFrames f;
        f.folder = runFolder(program);
        f.count = count;
        f.frames = (f.folder / "frames.rgba").string();
        MovingPicture picture(width, height);
        f.ready = writeMovingFrames(f.frames, picture, count);
        return f;
    }();
    return files;
}

void runFFmpegPeer(benchmark::State& state, const PeerFrames& frames, int loops, int width, int height,
                   const std::string& extraInputs, const std::string& filterGraph) {
    if (!haveProgram("ffmpeg")) return state.SkipWithError("ffmpeg not installed");
    if (!frames.ready) return state.SkipWithError("the peer's input could not be made");
    const std::string command = "ffmpeg -nostdin -v error" +
                                rawVideoInput(frames.frames, width, height, loops) + extraInputs +
                                " -filter_complex '" + filterGraph + "' -f null -";
    // The file is read loops times, so 4 frames looped 25 times are timed as 100.
    timePeerFrames(state, command, frames.count * loops);
}

void registerBesideRawGL(const std::string& name, std::function<void(benchmark::State&)> effect,
                         std::function<void(benchmark::State&)> raw) {
    const std::string effectRun = registerFrameBenchmark("BM_Effect/" + name, std::move(effect));
    const std::string rawRun = registerFrameBenchmark("BM_RawGL/" + name, std::move(raw));
    RatioReporter::addRatio(name + " ms/frame (effect / raw GL)", effectRun, rawRun);
}

void registerBesidePeer(const std::string& name, const std::string& peerName,
                        std::function<void(benchmark::State&)> peer) {
    const std::string peerRun = registerPeerBenchmark("BM_FFmpeg/" + name, std::move(peer));
    // The effect's run name is spelled out here and must equal what registerFrameBenchmark
    // returns; otherwise the pair is printed as not run.
    RatioReporter::addRatio(name + " ms/frame (effect / ffmpeg " + peerName + ")",
                            "BM_Effect/" + name + "/min_time:1.000/manual_time", peerRun);
}

}  // namespace kybench
