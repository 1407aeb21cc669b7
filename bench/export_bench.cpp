// Movie export of a 30 s 1080p25 project (one video track in a group over
// 1080p H.264 + AAC media, the decoded-frame cache on) through
// exportVideo(path, 0.25), beside two peers transcoding the same file at the
// engine's settings in the same run: the ffmpeg program and MLT's melt.
// Each side runs as a child process of this program (the engine's side is
// this program again, started with --engine-export), its wall time and peak
// resident memory read through wait4. Printed: the three sides' wall time,
// peak memory and frames per second, their ratios to ffmpeg, and the
// engine's own split of drawing, encoding and waiting (the drawing thread
// waiting for decoded pictures or for a free read-back buffer).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Render/Edit/KYZUEditManager.h"
#include "Render/Edit/KYZUMediaTrack.h"
#include "Render/Edit/KYZUResource.h"
#include "Render/Edit/KYZUTrackGroup.h"
#include "Render/Edit/project/KYEditManagerInternal.h"
#include "bench/support/EffectFrames.h"
#include "bench/support/PeerCommand.h"
#include "bench/support/RatioReporter.h"
#include "bench/support/RawGLFrame.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kFps = 25;
constexpr double kSeconds = 30.0;
constexpr double kFrames = kSeconds * kFps;
const std::string kMedia = KY_EXPORT_BENCH_MEDIA;

// What a child process cost, by wait4.
struct ChildRun {
    bool ok = false;
    double wallSeconds = 0;
    double peakMegabytes = 0;
};

// Runs the program with its arguments (no shell), output discarded.
ChildRun runChild(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
        }
        execvp(argv[0], argv.data());
        _exit(127);
    }
    ChildRun run;
    if (pid < 0) return run;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return run;
    run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

std::string outputPath(const char* side) {
    return (kybench::runFolder("export_bench") / (std::string(side) + ".mp4")).string();
}

void report(benchmark::State& state, const ChildRun& run) {
    state.SetIterationTime(run.wallSeconds);
    state.counters["wall_s"] = run.wallSeconds;
    state.counters["peak_MB"] = run.peakMegabytes;
    state.counters["fps"] = run.wallSeconds > 0 ? kFrames / run.wallSeconds : 0;
}

void timeChild(benchmark::State& state, const std::vector<std::string>& arguments, const char* program) {
    if (!kybench::haveProgram(program)) {
        state.SkipWithError((std::string(program) + " is not installed").c_str());
        return;
    }
    if (!std::filesystem::exists(kMedia)) {
        state.SkipWithError("the benchmark's media is missing (build the export_bench target)");
        return;
    }
    for (auto _ : state) {
        const ChildRun run = runChild(arguments);
        if (!run.ok) {
            state.SkipWithError((std::string(program) + " failed").c_str());
            return;
        }
        report(state, run);
    }
}

// ---- the engine's side, in the child ----

// Exports the project and writes the engine's split into splitPath; the
// exit code tells whether the export succeeded.
int engineExport(const std::string& outPath, const std::string& splitPath) {
    if (!kybench::ensureHeadlessContext()) return 2;
    KYEdit::KYZUOptions options(kWidth, kHeight, kFps);
    options.setEnableAudio(true);
    options.setEnableSourceManager(true);
    KYEdit::KYZUEditManager manager(options, false, 0, -1);
    manager.setDuration(kSeconds);
    KYEdit::KYZU_ERROR_CODE error = KYEdit::KYZU_ERROR_INVALID_ARGUMENT;
    KYEdit::KYZUMediaTrack* track = manager.createMediaTrack(
        KYEdit::KYZUResource(KYEdit::KYZUResourceTypeMediaFile, kMedia), kSeconds, &error);
    if (!track) return 3;
    manager.addGroupAtIndex(0)->addTrackById(track->uuid(), 0.0);
    const bool written = manager.exportVideo(outPath, 0.25f);
    const auto& times = manager.internal()->lastExportTimes();
    const auto seconds = [](std::chrono::nanoseconds span) {
        return std::chrono::duration<double>(span).count();
    };
    std::ofstream split(splitPath);
    split << seconds(times.render - times.decodeWait) << ' ' << seconds(times.readBack) << ' '
          << seconds(times.encode) << ' ' << seconds(times.decodeWait) << ' ' << seconds(times.slotWait)
          << ' ' << times.frames << '\n';
    return written ? 0 : 1;
}

std::string gSelf;

void BM_EngineExport(benchmark::State& state) {
    const std::string split = (kybench::runFolder("export_bench") / "engine-split.txt").string();
    timeChild(state, {gSelf, "--engine-export", outputPath("engine"), split}, gSelf.c_str());
    std::ifstream in(split);
    double draw = 0, readBack = 0, encode = 0, decodeWait = 0, slotWait = 0;
    long long frames = 0;
    if (in >> draw >> readBack >> encode >> decodeWait >> slotWait >> frames) {
        state.counters["draw_s"] = draw;
        state.counters["readback_s"] = readBack;
        state.counters["encode_s"] = encode;
        state.counters["wait_decode_s"] = decodeWait;
        state.counters["wait_slot_s"] = slotWait;
        state.counters["frames"] = static_cast<double>(frames);
    }
}

void BM_FFmpegTranscode(benchmark::State& state) {
    timeChild(
        state,
        {"ffmpeg", "-nostdin", "-y",   "-i",  kMedia,  "-c:v", "libx264",  "-preset",           "ultrafast",
         "-b:v",   "12960k",   "-g",   "25",  "-refs", "4",    "-pix_fmt", "yuv420p",           "-c:a",
         "aac",    "-b:a",     "128k", "-ar", "44100", "-ac",  "2",        outputPath("ffmpeg")},
        "ffmpeg");
}

void BM_MeltTranscode(benchmark::State& state) {
    timeChild(
        state,
        {"melt", kMedia, "-consumer", "avformat:" + outputPath("melt"), "vcodec=libx264", "preset=ultrafast",
         "vb=12960k", "g=25", "refs=4", "acodec=aac", "ab=128k", "ar=44100", "ac=2", "real_time=-8"},
        "melt");
}

constexpr const char* kManual = "/iterations:1/manual_time";

}  // namespace

BENCHMARK(BM_EngineExport)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_FFmpegTranscode)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_MeltTranscode)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--engine-export") == 0) return engineExport(argv[2], argv[3]);
    gSelf = std::filesystem::canonical("/proc/self/exe").string();
    using kybench::RatioReporter;
    const std::string engine = std::string("BM_EngineExport") + kManual;
    const std::string ffmpeg = std::string("BM_FFmpegTranscode") + kManual;
    const std::string melt = std::string("BM_MeltTranscode") + kManual;
    RatioReporter::addRatio("30 s 1080p export wall time (engine / ffmpeg)", engine, ffmpeg);
    RatioReporter::addRatio("30 s 1080p transcode wall time (melt / ffmpeg)", melt, ffmpeg);
    RatioReporter::addRatio("peak memory (engine / ffmpeg)", engine, ffmpeg, "peak_MB");
    RatioReporter::addRatio("peak memory (melt / ffmpeg)", melt, ffmpeg, "peak_MB");
    RatioReporter::addRatio("frames per second (engine / ffmpeg)", engine, ffmpeg, "fps");
    RatioReporter::addRatio("frames per second (melt / ffmpeg)", melt, ffmpeg, "fps");
    return kybench::runBenchmarks(argc, argv);
}
