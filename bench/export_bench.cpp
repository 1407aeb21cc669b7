// Movie export of 30 s 1080p25 projects over 1080p H.264 + AAC media (the
// decoded-frame cache on) at 0.25 bits a pixel, as exportVideo does, beside two peers
// doing the same work on the same file at the engine's settings in the same
// run: the ffmpeg program and MLT's melt. Four rows: one video track (the
// peers transcode), a picture-in-picture of the clip over itself (ffmpeg's
// scale and overlay, melt's composite), one colour adjustment (ffmpeg's
// and melt's eq), and a 10-minute project of 60 cuts of one 10-minute file
// in another order, beside ffmpeg transcoding that file (one run of each
// side: ten minutes of HD). Each side runs as a child process of this program (the
// engine's side is this program again, started with --engine-export), its
// wall time, CPU time (user and system, of all its threads) and peak
// resident memory read through wait4. Printed: each side's wall time, CPU
// time, peak memory and frames per second, the ratios, the share of frames
// whose decoded planes went to the encoder without being drawn, and the
// engine's own split: decoding (on the cache's threads), drawing, reading
// back, converting to Y'CbCr, encoding and waiting (for decoded pictures or
// a free encoder buffer), with its GL work per frame (passes: draws and
// copies; picture uploads; read-backs).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Render/Edit/KYZUAudio.h"
#include "Render/Edit/KYZUEditManager.h"
#include "Render/Edit/KYZUGenericEffect.h"
#include "Render/Edit/KYZUMediaTrack.h"
#include "Render/Edit/KYZUResource.h"
#include "Render/Edit/KYZUTrackGroup.h"
#include "Render/Edit/export/KYVideoExporter.h"
#include "Render/Edit/project/KYEditManagerInternal.h"
#include "bench/support/EffectFrames.h"
#include "bench/support/PeerCommand.h"
#include "bench/support/RatioReporter.h"
#include "bench/support/RawGLFrame.h"
#include "tests/support/GLCallCounter.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kFps = 25;
constexpr double kSeconds = 30.0;
const std::string kMedia = KY_EXPORT_BENCH_MEDIA;
// The cut project: 60 pieces of 10 s of a 10-minute file.
constexpr int kCuts = 60;
constexpr double kCutSeconds = 10.0;
constexpr double kLongSeconds = kCuts * kCutSeconds;
const std::string kLongMedia = KY_EXPORT_BENCH_LONG_MEDIA;

// What a child process cost, by wait4.
struct ChildRun {
    bool ok = false;
    double wallSeconds = 0;
    double cpuSeconds = 0;
    double peakMegabytes = 0;
};

double secondsOf(const timeval& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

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
    run.cpuSeconds = secondsOf(usage.ru_utime) + secondsOf(usage.ru_stime);
    run.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

std::string outputPath(const char* side) {
    return (kybench::runFolder("export_bench") / (std::string(side) + ".mp4")).string();
}

void report(benchmark::State& state, const ChildRun& run, double frames) {
    state.SetIterationTime(run.wallSeconds);
    state.counters["wall_s"] = run.wallSeconds;
    state.counters["cpu_s"] = run.cpuSeconds;
    state.counters["peak_MB"] = run.peakMegabytes;
    state.counters["fps"] = run.wallSeconds > 0 ? frames / run.wallSeconds : 0;
}

void timeChild(benchmark::State& state, const std::vector<std::string>& arguments, const char* program,
               double seconds = kSeconds) {
    if (!kybench::haveProgram(program)) {
        state.SkipWithError((std::string(program) + " is not installed").c_str());
        return;
    }
    if (!std::filesystem::exists(kMedia) || !std::filesystem::exists(kLongMedia)) {
        state.SkipWithError("the benchmark's media is missing (build the export_bench target)");
        return;
    }
    for (auto _ : state) {
        const ChildRun run = runChild(arguments);
        if (!run.ok) {
            state.SkipWithError((std::string(program) + " failed").c_str());
            return;
        }
        report(state, run, seconds * kFps);
    }
}

// ---- the engine's side, in the child ----

// The projects the rows export: one video track; the same with a copy of the
// clip at a quarter size in the bottom-right corner (its sound off, as the
// peers keep only the first input's); the same one track with one colour
// adjustment; the long file cut into 60 pieces laid end to end in another
// order.
enum class Project { OneTrack, PictureInPicture, ColourEffect, Cuts };

double secondsOf(Project project) {
    return project == Project::Cuts ? kLongSeconds : kSeconds;
}
constexpr int kInsetWidth = kWidth / 4;
constexpr int kInsetHeight = kHeight / 4;
constexpr int kInsetMargin = 32;
constexpr float kBrightness = 0.1f;
constexpr float kContrast = 1.1f;

KYEdit::KYZUMediaTrack* addClip(KYEdit::KYZUEditManager& manager, KYEdit::KYZUTrackGroup* group) {
    KYEdit::KYZU_ERROR_CODE error = KYEdit::KYZU_ERROR_INVALID_ARGUMENT;
    KYEdit::KYZUMediaTrack* track = manager.createMediaTrack(
        KYEdit::KYZUResource(KYEdit::KYZUResourceTypeMediaFile, kMedia), kSeconds, &error);
    if (track) group->addTrackById(track->uuid(), 0.0);
    return track;
}

// Cut i of the timeline shows piece (i * 7) mod 60 of the file: every piece
// once, each cut a jump in the file.
bool buildCuts(KYEdit::KYZUEditManager& manager, KYEdit::KYZUTrackGroup* group) {
    for (int cut = 0; cut < kCuts; ++cut) {
        KYEdit::KYZU_ERROR_CODE error = KYEdit::KYZU_ERROR_INVALID_ARGUMENT;
        KYEdit::KYZUMediaTrack* track = manager.createMediaTrack(
            KYEdit::KYZUResource(KYEdit::KYZUResourceTypeMediaFile, kLongMedia), kCutSeconds, &error);
        const double at = cut * kCutSeconds;
        const double piece = ((cut * 7) % kCuts) * kCutSeconds;
        if (!track || !group->addTrackById(track->uuid(), at)) return false;
        track->setOffset(piece);
        track->setSourceStart(at - piece);
    }
    return true;
}

bool buildProject(KYEdit::KYZUEditManager& manager, Project project) {
    KYEdit::KYZUTrackGroup* group = manager.addGroupAtIndex(0);
    if (project == Project::Cuts) return buildCuts(manager, group);
    KYEdit::KYZUMediaTrack* track = addClip(manager, group);
    if (!track) return false;
    if (project == Project::ColourEffect) {
        KYEdit::KYZUGenericEffect* effect = track->addGenericEffect(0, kSeconds, -1, nullptr);
        if (!effect) return false;
        effect->setFloatAttribute("brightness", kBrightness);
        effect->setFloatAttribute("contrast", kContrast - 1.0f);
    }
    if (project == Project::PictureInPicture) {
        KYEdit::KYZUMediaTrack* inset = addClip(manager, group);
        if (!inset) return false;
        inset->setScale(0.25f, 0.25f);
        inset->setPosition(static_cast<float>(kWidth - kInsetMargin - kInsetWidth / 2),
                           static_cast<float>(kHeight - kInsetMargin - kInsetHeight / 2));
        if (KYEdit::KYZUAudio* sound = inset->audio()) sound->setEnabled(false);
    }
    return true;
}

// Exports the project (with drawnRoad, every frame drawn, as a measure of
// what the direct road saves) and writes the engine's split and its GL work
// per frame into splitPath; the exit code tells whether the export succeeded.
int engineExport(Project project, const std::string& outPath, const std::string& splitPath, bool drawnRoad) {
    if (!kybench::ensureHeadlessContext()) return 2;
    KYEdit::KYZUOptions options(kWidth, kHeight, kFps);
    options.setEnableAudio(true);
    options.setEnableSourceManager(true);
    KYEdit::KYZUEditManager manager(options, false, 0, -1);
    manager.setDuration(secondsOf(project));
    if (!buildProject(manager, project)) return 3;
    bool written = false;
    size_t draws = 0, uploads = 0, readBacks = 0;
    KYEdit::KYVideoExporter::Times times;
    {
        kytest::GLCallCounter counter;
        KYEdit::KYVideoExporter exporter(manager.internal(), outPath);
        exporter.setBitsPerPixel(0.25f);
        exporter.setDirectRoad(!drawnRoad);
        written = exporter.run();
        times = exporter.times();
        // A pass is a draw or a copy of a whole picture.
        draws = counter.draws().size() + counter.copies().size();
        for (const auto& upload : counter.textureUploads()) {
            // Pictures, not the small tables of the passes.
            if (upload.height >= kHeight / 4) ++uploads;
        }
        readBacks = counter.readBacks().size();
    }
    const auto seconds = [](std::chrono::nanoseconds span) {
        return std::chrono::duration<double>(span).count();
    };
    const double frames = static_cast<double>(std::max<int64_t>(times.frames, 1));
    std::ofstream split(splitPath);
    split << seconds(times.decode) << ' ' << seconds(times.render - times.decodeWait) << ' '
          << seconds(times.readBack) << ' ' << seconds(times.convert) << ' '
          << seconds(times.encode - times.convert) << ' ' << seconds(times.decodeWait) << ' '
          << seconds(times.slotWait) << ' ' << times.frames << ' ' << times.directFrames << ' '
          << draws / frames << ' ' << uploads / frames << ' ' << readBacks / frames << '\n';
    return written ? 0 : 1;
}

std::string gSelf;
bool gDrawnRoad = false;

const char* projectName(Project project) {
    switch (project) {
        case Project::PictureInPicture:
            return "pip";
        case Project::ColourEffect:
            return "effect";
        case Project::Cuts:
            return "cuts";
        case Project::OneTrack:
            break;
    }
    return "one";
}

void BM_EngineExport(benchmark::State& state, Project project) {
    const std::string name = projectName(project);
    const std::string split =
        (kybench::runFolder("export_bench") / ("engine-" + name + "-split.txt")).string();
    std::vector<std::string> arguments{gSelf, "--engine-export", name, outputPath(("engine-" + name).c_str()),
                                       split};
    if (gDrawnRoad) arguments.push_back("--drawn-road");
    timeChild(state, arguments, gSelf.c_str(), secondsOf(project));
    std::ifstream in(split);
    double decode = 0, draw = 0, readBack = 0, convert = 0, encode = 0, decodeWait = 0, slotWait = 0;
    double draws = 0, uploads = 0, readBacks = 0;
    long long frames = 0, direct = 0;
    if (in >> decode >> draw >> readBack >> convert >> encode >> decodeWait >> slotWait >> frames >> direct >>
        draws >> uploads >> readBacks) {
        state.counters["direct_%"] = frames > 0 ? 100.0 * static_cast<double>(direct) / frames : 0.0;
        state.counters["decode_s"] = decode;
        state.counters["draw_s"] = draw;
        state.counters["readback_s"] = readBack;
        state.counters["convert_s"] = convert;
        state.counters["encode_s"] = encode;
        state.counters["wait_decode_s"] = decodeWait;
        state.counters["wait_slot_s"] = slotWait;
        state.counters["frames"] = static_cast<double>(frames);
        state.counters["passes/frame"] = draws;
        state.counters["uploads/frame"] = uploads;
        state.counters["readbacks/frame"] = readBacks;
    }
}

// The peers' video side of each row; both keep the first input's sound.
std::vector<std::string> ffmpegFilter(Project project) {
    switch (project) {
        case Project::PictureInPicture:
            return {"-i",
                    kMedia,
                    "-filter_complex",
                    "[1:v]scale=" + std::to_string(kInsetWidth) + ":" + std::to_string(kInsetHeight) +
                        "[inset];[0:v][inset]overlay=" + std::to_string(kWidth - kInsetMargin - kInsetWidth) +
                        ":" + std::to_string(kHeight - kInsetMargin - kInsetHeight) + "[v]",
                    "-map",
                    "[v]",
                    "-map",
                    "0:a"};
        case Project::ColourEffect:
            return {"-vf", "eq=brightness=" + std::to_string(kBrightness) +
                               ":contrast=" + std::to_string(kContrast)};
        case Project::OneTrack:
        case Project::Cuts:
            break;
    }
    return {};
}

void BM_FFmpegTranscode(benchmark::State& state, Project project) {
    std::vector<std::string> arguments{"ffmpeg", "-nostdin", "-y", "-i",
                                       project == Project::Cuts ? kLongMedia : kMedia};
    for (const std::string& argument : ffmpegFilter(project)) arguments.push_back(argument);
    for (const char* argument :
         {"-c:v",     "libx264", "-preset", "ultrafast", "-b:v", "12960k", "-g",  "25",    "-refs", "4",
          "-pix_fmt", "yuv420p", "-c:a",    "aac",       "-b:a", "128k",   "-ar", "44100", "-ac",   "2"})
        arguments.push_back(argument);
    arguments.push_back(outputPath((std::string("ffmpeg-") + projectName(project)).c_str()));
    timeChild(state, arguments, "ffmpeg", secondsOf(project));
}

void BM_MeltTranscode(benchmark::State& state, Project project) {
    std::vector<std::string> arguments{"melt", kMedia};
    if (project == Project::PictureInPicture) {
        for (const std::string& argument :
             {std::string("-track"), kMedia, std::string("-transition"), std::string("composite"),
              "geometry=" + std::to_string(kWidth - kInsetMargin - kInsetWidth) + "/" +
                  std::to_string(kHeight - kInsetMargin - kInsetHeight) + ":" + std::to_string(kInsetWidth) +
                  "x" + std::to_string(kInsetHeight),
              std::string("a_track=0"), std::string("b_track=1")})
            arguments.push_back(argument);
    } else if (project == Project::ColourEffect) {
        for (const std::string& argument :
             {std::string("-filter"), std::string("avfilter.eq"),
              "av.brightness=" + std::to_string(kBrightness), "av.contrast=" + std::to_string(kContrast)})
            arguments.push_back(argument);
    }
    for (const std::string& argument :
         {std::string("-consumer"),
          "avformat:" + outputPath((std::string("melt-") + projectName(project)).c_str()),
          std::string("vcodec=libx264"), std::string("preset=ultrafast"), std::string("vb=12960k"),
          std::string("g=25"), std::string("refs=4"), std::string("acodec=aac"), std::string("ab=128k"),
          std::string("ar=44100"), std::string("ac=2"), std::string("real_time=-8")})
        arguments.push_back(argument);
    timeChild(state, arguments, "melt");
}

constexpr const char* kManual = "/iterations:1/manual_time";

std::string run(const char* side, Project project) {
    return std::string(side) + "/" + projectName(project) + kManual;
}

}  // namespace

BENCHMARK_CAPTURE(BM_EngineExport, one, Project::OneTrack)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_FFmpegTranscode, one, Project::OneTrack)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_MeltTranscode, one, Project::OneTrack)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_EngineExport, pip, Project::PictureInPicture)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_FFmpegTranscode, pip, Project::PictureInPicture)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_MeltTranscode, pip, Project::PictureInPicture)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_EngineExport, effect, Project::ColourEffect)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_FFmpegTranscode, effect, Project::ColourEffect)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_MeltTranscode, effect, Project::ColourEffect)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
// Ten minutes of HD a side: one run each, no melt.
BENCHMARK_CAPTURE(BM_EngineExport, cuts, Project::Cuts)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_FFmpegTranscode, cuts, Project::Cuts)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

int main(int argc, char** argv) {
    if ((argc == 5 || argc == 6) && std::strcmp(argv[1], "--engine-export") == 0) {
        const std::string name = argv[2];
        const Project project = name == "pip"      ? Project::PictureInPicture
                                : name == "effect" ? Project::ColourEffect
                                : name == "cuts"   ? Project::Cuts
                                                   : Project::OneTrack;
        return engineExport(project, argv[3], argv[4],
                            argc == 6 && std::strcmp(argv[5], "--drawn-road") == 0);
    }
    // --drawn-road: the engine draws every frame, the road before decoded
    // frames went to the encoder as they are.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--drawn-road") != 0) continue;
        gDrawnRoad = true;
        for (int k = i; k + 1 < argc; ++k) argv[k] = argv[k + 1];
        --argc;
        break;
    }
    gSelf = std::filesystem::canonical("/proc/self/exe").string();
    using kybench::RatioReporter;
    for (Project project : {Project::OneTrack, Project::PictureInPicture, Project::ColourEffect}) {
        const std::string row = projectName(project);
        const std::string engine = run("BM_EngineExport", project);
        const std::string ffmpeg = run("BM_FFmpegTranscode", project);
        const std::string melt = run("BM_MeltTranscode", project);
        RatioReporter::addRatio(row + ": wall time (engine / ffmpeg)", engine, ffmpeg);
        RatioReporter::addRatio(row + ": wall time (engine / melt)", engine, melt);
        RatioReporter::addRatio(row + ": wall time (melt / ffmpeg)", melt, ffmpeg);
        RatioReporter::addRatio(row + ": CPU time (engine / ffmpeg)", engine, ffmpeg, "cpu_s");
        RatioReporter::addRatio(row + ": peak memory (engine / ffmpeg)", engine, ffmpeg, "peak_MB");
        RatioReporter::addRatio(row + ": peak memory (melt / ffmpeg)", melt, ffmpeg, "peak_MB");
    }
    const std::string engineCuts = run("BM_EngineExport", Project::Cuts);
    const std::string ffmpegCuts = run("BM_FFmpegTranscode", Project::Cuts);
    RatioReporter::addRatio("cuts: wall time (engine / ffmpeg)", engineCuts, ffmpegCuts);
    RatioReporter::addRatio("cuts: CPU time (engine / ffmpeg)", engineCuts, ffmpegCuts, "cpu_s");
    RatioReporter::addRatio("cuts: peak memory (engine / ffmpeg)", engineCuts, ffmpegCuts, "peak_MB");
    return kybench::runBenchmarks(argc, argv);
}
