// Export encoding: 300 frames of 1080p RGBA through FFMediaWriter (RGBA to
// YUV 4:2:0 conversion, H.264 "ultrafast", MP4 with the index moved to the
// front), beside the ffmpeg command line with the same encoder settings, fed
// the same frames in the same order from a raw file (the 25 distinct pictures,
// looped 12 times).
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Render/Media/FFMediaWriter.h"
#include "bench/support/PeerCommand.h"
#include "bench/support/RatioReporter.h"

namespace {

using KYVideoEngine::Core::FFMediaWriter;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kFrames = 300;
// Distinct pictures, repeated in turn (keeps the working set at ~200 MB).
constexpr int kDistinct = 25;

// Pictures with smooth areas, edges and moving detail, as a rendered project has.
const std::vector<std::vector<uint8_t>>& pictures() {
    // Built once, on the first call, and then shared by both benchmarks. Each calls it before its
    // timed loop, so the cost of making the pictures is not measured.
    static const std::vector<std::vector<uint8_t>> made = [] {
        std::vector<std::vector<uint8_t>> list;
        // A fixed seed gives the same grain in every run. The state carries on from picture to
        // picture, so the grain differs between them.
        uint32_t noise = 12345;
        for (int f = 0; f < kDistinct; ++f) {
            std::vector<uint8_t> rgba(size_t(kWidth) * kHeight * 4);
            // The disc's centre moves right with each picture, from x = 384 in the first to about
            // 1490 in the last.
            const double cx = kWidth * (0.2 + 0.6 * f / kDistinct);
            const double cy = kHeight * 0.5;
            for (int y = 0; y < kHeight; ++y) {
                for (int x = 0; x < kWidth; ++x) {
                    uint8_t* p = &rgba[(size_t(y) * kWidth + x) * 4];
                    const double d = std::hypot(x - cx, y - cy);
                    noise = noise * 1664525u + 1013904223u;
                    // The top four bits give 0 to 15, hence a grain of -8 to 7. The clamps below
                    // are needed because x = 0 with grain -8 would otherwise wrap to 248.
                    const int grain = int(noise >> 28) - 8;
                    p[0] = uint8_t(std::clamp(x * 255 / kWidth + grain, 0, 255));
                    p[1] = uint8_t(std::clamp(y * 255 / kHeight + grain, 0, 255));
                    // Outside the disc a diagonal ramp wraps every 256 pixels, which gives hard
                    // edges, and it shifts by 8 with each picture.
                    p[2] = d < 200 ? 230 : uint8_t((x + y + f * 8) & 255);
                    p[3] = 255;
                }
            }
            list.push_back(std::move(rgba));
        }
        return list;
    }();
    return made;
}

std::string tempPath(const char* name) {
    // The process id keeps two runs at the same time from writing to each other's files.
    return (std::filesystem::temp_directory_path() /
            (std::string("encode_bench-") + std::to_string(::getpid()) + "-" + name))
        .string();
}

void BM_FFMediaWriter1080p(benchmark::State& state) {
    const auto& frames = pictures();
    const std::string path = tempPath("ours.mp4");
    for (auto _ : state) {
        FFMediaWriter writer(path);
        // 0.25 bits a pixel at 1920 x 1080 x 25 is 12,960,000 bits a second, the 12960k given to
        // the ffmpeg command. Change one and the other has to follow.
        writer.setBitRateFactor(0.25f);
        if (!writer.addVideoStream(kWidth, kHeight, 25, nullptr) || !writer.open()) {
            state.SkipWithError("the writer did not open");
            break;
        }
        for (int i = 0; i < kFrames; ++i) {
            const auto& rgba = frames[i % kDistinct];
            writer.writeVideoFrame(rgba.data(), rgba.size(), i, 25, nullptr);
        }
        // Finishing is inside the timed loop, so the work left until the end of the file counts,
        // as it does for the ffmpeg process.
        if (writer.finish() != 0) state.SkipWithError("finish failed");
    }
    state.counters["frames/s"] = benchmark::Counter(kFrames, benchmark::Counter::kIsIterationInvariantRate);
    std::filesystem::remove(path);
}
BENCHMARK(BM_FFMediaWriter1080p)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void BM_FfmpegCli1080p(benchmark::State& state) {
    if (!kybench::haveProgram("ffmpeg")) {
        state.SkipWithError("ffmpeg is not installed");
        return;
    }
    const std::string raw = tempPath("frames.rgba");
    const std::string path = tempPath("peer.mp4");
    {
        // The scope closes the stream, so the buffered data is in the file before ffmpeg opens it.
        std::ofstream out(raw, std::ios::binary);
        for (const auto& rgba : pictures())
            out.write(reinterpret_cast<const char*>(rgba.data()), rgba.size());
        if (!out) {
            state.SkipWithError("cannot write the raw frames");
            return;
        }
    }
    // Raw video has no header, so format, size and rate come before the input. -stream_loop counts
    // the repeats after the first pass: 300 / 25 - 1 = 11, which makes 12 passes. kFrames must
    // stay a multiple of kDistinct, or the division drops frames.
    const std::string command =
        "ffmpeg -hide_banner -loglevel error -nostdin -y -f rawvideo -pix_fmt rgba -s 1920x1080 -r 25 "
        "-stream_loop " +
        std::to_string(kFrames / kDistinct - 1) + " -i '" + raw +
        "' -c:v libx264 -preset ultrafast -b:v 12960k -g 25 -refs 4 -sws_flags bicubic -f mp4 '" + path + "'";
    for (auto _ : state) {
        if (kybench::runPeerCommand(command) < 0) state.SkipWithError("ffmpeg failed");
    }
    std::filesystem::remove(raw);
    state.counters["frames/s"] = benchmark::Counter(kFrames, benchmark::Counter::kIsIterationInvariantRate);
    std::filesystem::remove(path);
}
// Real time is needed because the work happens in a child process, whose CPU time is not this
// thread's.
BENCHMARK(BM_FfmpegCli1080p)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

const bool kRatios = [] {
    // These names must match the registered ones exactly, with the suffixes that Iterations(2) and
    // UseRealTime() add. A change to either call has to be repeated here.
    kybench::RatioReporter::addRatio("1080p RGBA -> H.264 MP4, 300 frames",
                                     "BM_FFMediaWriter1080p/iterations:2/real_time",
                                     "BM_FfmpegCli1080p/iterations:2/real_time", "frames/s");
    return true;
}();

}  // namespace

KY_BENCHMARK_MAIN()
