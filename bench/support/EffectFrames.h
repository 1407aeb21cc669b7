#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

namespace KYVideoEngine::Core {
class RenderEffect;
}

namespace kybench {

class RawGLFrame;
struct MovingPicture;

// What the effect benchmarks share: the timing of an engine effect's frame
// and of its raw-GL floor, the registration of both in ms per frame, and a
// folder for the peers' input.

double secondsSince(std::chrono::steady_clock::time_point start);

// Each iteration one frame of width x height: the moving picture uploaded
// into a source texture, the effect rendered on it as a layer's chain
// renders it (at frame i modulo frameCount of 25 fps), its output read back;
// the iteration's wall time is the manual time. One frame is drawn before
// the timing starts, which builds the programs.
void timeEffectFrames(benchmark::State& state, KYVideoEngine::Core::RenderEffect& effect, int width,
                      int height, int frameCount);
// Each iteration one frame of the raw-GL pass, after one untimed frame.
void timeRawFrames(benchmark::State& state, RawGLFrame& pass, int width, int height);

// A manually timed benchmark in ms, run for at least a second; returns the
// name the ratio reporter knows it by.
std::string registerFrameBenchmark(const std::string& name, std::function<void(benchmark::State&)> run);
// The same run three times (a peer command line).
std::string registerPeerBenchmark(const std::string& name, std::function<void(benchmark::State&)> run);

// The peers' side: frames of the moving picture written as raw RGBA (each
// frame 5000 pixel changes on from the last; false when the file could not
// be written), the ffmpeg input options that read such a file looped, and
// the timing of a peer command line spread over the frames it makes.
bool writeMovingFrames(const std::string& path, MovingPicture& picture, int frames);
std::string rawVideoInput(const std::string& path, int width, int height, int loops);
void timePeerFrames(benchmark::State& state, const std::string& command, int frames);

// A folder of the run's own under the temporary folder, made on the first
// call (named after the first prefix given) and removed with everything in
// it when the program ends.
const std::filesystem::path& runFolder(const std::string& prefix);

}  // namespace kybench
