/*
 * Times effects, raw GL passes and peer commands under Google Benchmark's manual timer, so that
 * all three report wall time per frame. The GL loops change the picture, upload it, draw and read
 * back within the timed span. The peer side writes the same kind of picture to a file, builds the
 * options to read it and divides a command's time by its frames. The register functions return the
 * names under which the ratio table later looks up the runs.
 */
#include "bench/support/EffectFrames.h"

#include <unistd.h>

#include <fstream>

#include "Render/Core/TimeUnit.h"
#include "Render/GL/GLRenderDestination.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/Graph/RenderEffect.h"
#include "bench/support/PeerCommand.h"
#include "bench/support/RawGLFrame.h"

using namespace KYVideoEngine::Core;

namespace kybench {

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void timeEffectFrames(benchmark::State& state, RenderEffect& effect, int width, int height, int frameCount) {
    const uint32_t source = makeRgbaTexture(width, height);
    MovingPicture picture(width, height);
    // The untimed draw takes frame 0, so timing starts at frame 1; with a frameCount of 250, frame
    // 250 wraps to time 0 again.
    int64_t frame = 0;
    // The first draw builds the programs (and the software rasteriser
    // compiles them on first use): not part of a frame's cost.
    effect.render(GLTexture(source, false), TimeUnit(frame++ % frameCount, 25.0));
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        picture.advance();
        uploadPicture(source, picture);
        effect.render(GLTexture(source, false), TimeUnit(frame++ % frameCount, 25.0));
        // glReadPixels takes from the bound framebuffer, so the effect's output must be bound
        // first.
        effect.destination()->bind();
        readBackPicture(picture);
        state.SetIterationTime(secondsSince(start));
    }
    openGLSuite()->glDeleteTextures(1, &source);
}

void timeRawFrames(benchmark::State& state, RawGLFrame& pass, int width, int height) {
    MovingPicture picture(width, height);
    // As the effect's side, one frame before the timing starts.
    pass.frame(picture);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        pass.frame(picture);
        state.SetIterationTime(secondsSince(start));
    }
}

std::string registerFrameBenchmark(const std::string& name, std::function<void(benchmark::State&)> run) {
    benchmark::RegisterBenchmark(name.c_str(), std::move(run))
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->MinTime(1.0);
    // Google Benchmark appends the settings to the name; changing MinTime means changing this
    // suffix too.
    return name + "/min_time:1.000/manual_time";
}

std::string registerPeerBenchmark(const std::string& name, std::function<void(benchmark::State&)> run) {
    benchmark::RegisterBenchmark(name.c_str(), std::move(run))
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    return name + "/iterations:3/manual_time";
}

bool writeMovingFrames(const std::string& path, MovingPicture& picture, int frames) {
    std::ofstream out(path, std::ios::binary);
    for (int i = 0; i < frames; ++i) {
        // The changes come before the write, so even the first frame is 5000 steps from the
        // starting picture.
        for (int k = 0; k < 5000; ++k) picture.advance();
        out.write(reinterpret_cast<const char*>(picture.pixels.data()),
                  static_cast<std::streamsize>(picture.pixels.size()));
    }
    // Closing flushes the buffer, so a write that fails late still shows in good().
    out.close();
    return out.good();
}

std::string rawVideoInput(const std::string& path, int width, int height, int loops) {
    // -stream_loop counts repeats after the first reading: loops 1 gives 0. Loops must be at least
    // 1, since -1 means endless to ffmpeg.
    return " -stream_loop " + std::to_string(loops - 1) + " -f rawvideo -pix_fmt rgba -s " +
           std::to_string(width) + "x" + std::to_string(height) + " -i '" + path + "'";
}

void timePeerFrames(benchmark::State& state, const std::string& command, int frames) {
    for (auto _ : state) {
        const double elapsed = runPeerCommand(command);
        if (elapsed < 0) return state.SkipWithError("the peer command failed");
        // A command of 2 s that makes 100 frames records 20 ms.
        state.SetIterationTime(elapsed / frames);
    }
}

namespace {

// The process id in the name keeps runs going on at the same time apart.
struct RunFolder {
    explicit RunFolder(const std::string& prefix)
        : path(std::filesystem::temp_directory_path() / (prefix + "." + std::to_string(::getpid()))) {
        std::filesystem::create_directories(path);
    }
    ~RunFolder() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

}  // namespace

const std::filesystem::path& runFolder(const std::string& prefix) {
    static const RunFolder folder(prefix);
    return folder.path;
}

}  // namespace kybench
