#pragma once

#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <string>

namespace kybench {

// The peers' input: a few frames of the moving picture as raw RGBA in a
// folder of the run's own (named after the program), made once, removed
// when the program ends.
struct PeerFrames {
    std::filesystem::path folder;
    std::string frames;
    int count = 0;
    bool ready = false;
};
const PeerFrames& peerFrames(const char* program, int width, int height, int count);

// Times ffmpeg, per frame, over the peer frames looped loops times ([0]),
// with further inputs after them, through the filter graph to a null output.
void runFFmpegPeer(benchmark::State& state, const PeerFrames& frames, int loops, int width, int height,
                   const std::string& extraInputs, const std::string& filterGraph);

// Registers BM_Effect/<name> and BM_RawGL/<name> (manual time in ms, at
// least a second each) and the line of their ratio.
void registerBesideRawGL(const std::string& name, std::function<void(benchmark::State&)> effect,
                         std::function<void(benchmark::State&)> raw);
// Registers BM_FFmpeg/<name> (three runs) and the ratio of BM_Effect/<name>
// to it.
void registerBesidePeer(const std::string& name, const std::string& peerName,
                        std::function<void(benchmark::State&)> peer);

}  // namespace kybench
