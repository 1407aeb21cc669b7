// The audio engine beside the ffmpeg program, in the same run, on one CPU
// (the process pins itself to the core it starts on; ffmpeg inherits that
// and runs with one thread): mixing 1, 4, 16 and 32 tracks of 60 s (44.1 and
// 48 kHz AAC, speeds 1 and 1.5, fades, loops) in blocks of 1024 samples, as
// a real-time factor beside amix over the same files, with the 99th
// percentile of the block time (ffmpeg has no blocks to compare), and 16
// tracks once more over WAV files, which cost next to nothing to decode;
// the rate
// stage (48 to 44.1 kHz) beside aresample and the speed stage (1.5) beside
// atempo, each reading the same 60 s WAV. Real-time factors come by the
// wall clock (x_realtime) and by CPU time (x_realtime_cpu: all threads of
// the process, or the peer process), which a loaded machine disturbs less.
#include <benchmark/benchmark.h>
#include <sched.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "Render/Audio/AudioBlockRequest.h"
#include "Render/Audio/AudioFFmpegReader.h"
#include "Render/Audio/AudioReaderSource.h"
#include "Render/Audio/AudioTrackManager.h"
#include "Render/Audio/ResamplingAudioSource.h"
#include "Render/Audio/SonicAudioSource.h"
#include "bench/support/PeerCommand.h"
#include "bench/support/RatioReporter.h"

using namespace KYVideoEngine::Audio;

namespace {

constexpr int kBlock = 1024;
constexpr double kSeconds = 60.0;
const std::string kFixtures = KY_FIXTURE_DIR;

std::string fixture(const std::string& name) {
    return kFixtures + "/" + name;
}

// The mix's material, one file after another for the tracks: 60 s of AAC,
// or (to show the mix without the cost of decoding) plain WAV.
std::vector<std::string> mixFiles(bool wav) {
    if (wav) return {fixture("audio_bench_44100.wav"), fixture("audio_bench_48000.wav")};
    return {fixture("audio_bench_44100_330.m4a"), fixture("audio_bench_48000_330.m4a"),
            fixture("audio_bench_44100_550.m4a"), fixture("audio_bench_48000_550.m4a")};
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// CPU seconds of this process (all its threads) or of its ended children.
double cpuSeconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// CPU milliseconds of the calling thread.
double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double percentile(std::vector<double> values, double q) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(q * double(values.size() - 1) + 0.5)];
}

// Track i: every fourth at speed 1.5, every third a 10 s clip looped over the
// minute, all with a fade in and out.
AudioTrackSettings mixTrack(int i, bool wav) {
    const std::vector<std::string> files = mixFiles(wav);
    AudioTrackSettings settings;
    settings.mPath = files[static_cast<size_t>(i) % files.size()];
    settings.mOutPoint = static_cast<float>(kSeconds);
    settings.mFadeIn = 1.0f;
    settings.mFadeOut = 1.0f;
    settings.mVolume = 0.5f;
    if (i % 4 == 3) settings.mSpeed = 1.5f;
    if (i % 3 == 2) {
        settings.mClipStart = 5.0f;
        settings.mClipEnd = 15.0f;
        settings.mLoop = true;
    }
    return settings;
}

// Blocks as fast as they come. Block times by the wall clock include waiting
// for the read-ahead thread (which decodes); by the pulling thread's CPU
// they are the mix's own work.
void engineMix(benchmark::State& state, bool wav) {
    const int tracks = static_cast<int>(state.range(0));
    std::vector<double> blockMs;
    std::vector<double> blockCpuMs;
    double mixed = 0.0;
    double seconds = 0.0;
    double cpu = 0.0;
    for (auto _ : state) {
        AudioTrackManager manager;
        for (int i = 0; i < tracks; ++i) {
            if (manager.addTrack(mixTrack(i, wav), nullptr).empty()) {
                state.SkipWithError("audio_bench fixtures missing");
                return;
            }
        }
        manager.setDuration(static_cast<float>(kSeconds));
        manager.beginPlayback(kBlock, 44100.0);
        manager.prepare();
        AudioBuffer<float> block(2, kBlock);
        const int blocks = static_cast<int>(kSeconds * 44100.0 / kBlock);
        const double cpuStart = cpuSeconds(RUSAGE_SELF);
        const auto start = std::chrono::steady_clock::now();
        for (int b = 0; b < blocks; ++b) {
            const auto blockStart = std::chrono::steady_clock::now();
            const double blockCpuStart = threadCpuMs();
            manager.fillBlock(AudioBlockRequest(block));
            blockCpuMs.push_back(threadCpuMs() - blockCpuStart);
            blockMs.push_back(secondsSince(blockStart) * 1000.0);
            benchmark::DoNotOptimize(block.channelPointer(0));
        }
        const double elapsed = secondsSince(start);
        cpu += cpuSeconds(RUSAGE_SELF) - cpuStart;
        state.SetIterationTime(elapsed);
        seconds += elapsed;
        mixed += blocks * double(kBlock) / 44100.0;
    }
    state.counters["x_realtime"] = mixed / seconds;
    state.counters["x_realtime_cpu"] = mixed / cpu;
    state.counters["p99_block_ms"] = percentile(blockMs, 0.99);
    state.counters["p99_block_cpu_ms"] = percentile(blockCpuMs, 0.99);
}

void BM_EngineMix(benchmark::State& state) {
    engineMix(state, false);
}
BENCHMARK(BM_EngineMix)
    ->ArgsProduct({{1, 4, 16, 32}})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_EngineMixWav(benchmark::State& state) {
    engineMix(state, true);
}
BENCHMARK(BM_EngineMixWav)->Arg(16)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// The peer's command line, timed; its figures count the files' 60 s.
void runPeer(benchmark::State& state, const std::string& command) {
    if (!kybench::haveProgram("ffmpeg")) {
        state.SkipWithError("ffmpeg not installed");
        return;
    }
    double seconds = 0.0;
    const double cpuStart = cpuSeconds(RUSAGE_CHILDREN);
    for (auto _ : state) {
        const double elapsed = kybench::runPeerCommand(command);
        if (elapsed < 0) {
            state.SkipWithError("ffmpeg failed");
            return;
        }
        state.SetIterationTime(elapsed);
        seconds += elapsed;
    }
    state.counters["x_realtime"] = kSeconds * double(state.iterations()) / seconds;
    state.counters["x_realtime_cpu"] =
        kSeconds * double(state.iterations()) / (cpuSeconds(RUSAGE_CHILDREN) - cpuStart);
}

const std::string kPeer = "ffmpeg -nostdin -v error -threads 1 -filter_threads 1";

void ffmpegAmix(benchmark::State& state, bool wav) {
    const int tracks = static_cast<int>(state.range(0));
    const std::vector<std::string> files = mixFiles(wav);
    std::string command = kPeer;
    for (int i = 0; i < tracks; ++i) command += " -i '" + files[static_cast<size_t>(i) % files.size()] + "'";
    runPeer(state, command + " -filter_complex amix=inputs=" + std::to_string(tracks) +
                       ":normalize=0,aresample=44100 -f null -");
}

void BM_FFmpegAmix(benchmark::State& state) {
    ffmpegAmix(state, false);
}
BENCHMARK(BM_FFmpegAmix)
    ->ArgsProduct({{1, 4, 16, 32}})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_FFmpegAmixWav(benchmark::State& state) {
    ffmpegAmix(state, true);
}
BENCHMARK(BM_FFmpegAmixWav)->Arg(16)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// One stage over the WAV's reader, pulled for the whole file.
template <typename Stage>
double runStage(const std::string& file, Stage& makeStage, benchmark::State& state) {
    double seconds = 0.0;
    for (auto _ : state) {
        AudioReaderSource source(new AudioFFmpegReader(file.c_str()), true);
        if (source.totalSamples() <= 0) {
            state.SkipWithError("audio_bench WAV fixtures missing");
            return 0.0;
        }
        std::unique_ptr<AudioSource> stage = makeStage(source);
        stage->beginPlayback(kBlock, 44100.0);
        AudioBuffer<float> block(2, kBlock);
        const int blocks = static_cast<int>(kSeconds * 44100.0 / kBlock);
        const auto start = std::chrono::steady_clock::now();
        for (int b = 0; b < blocks; ++b) {
            stage->fillBlock(AudioBlockRequest(block));
            benchmark::DoNotOptimize(block.channelPointer(1));
        }
        const double elapsed = secondsSince(start);
        stage->endPlayback();
        state.SetIterationTime(elapsed);
        seconds += elapsed;
    }
    return seconds;
}

void BM_EngineResample48To44(benchmark::State& state) {
    auto make = [](AudioReaderSource& source) -> std::unique_ptr<AudioSource> {
        auto resampler = std::make_unique<ResamplingAudioSource>(&source, false, 2);
        resampler->setRatio(48000.0 / 44100.0);
        return resampler;
    };
    const double seconds = runStage(fixture("audio_bench_48000.wav"), make, state);
    if (seconds > 0) state.counters["x_realtime"] = kSeconds * double(state.iterations()) / seconds;
}
BENCHMARK(BM_EngineResample48To44)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_EngineSpeed15(benchmark::State& state) {
    auto make = [](AudioReaderSource& source) -> std::unique_ptr<AudioSource> {
        auto speed = std::make_unique<SonicAudioSource>(&source, false, 2);
        speed->setSpeed(1.5f);
        return speed;
    };
    // 60 s of output at 1.5 takes 90 s of input: the figure counts the input.
    const double seconds = runStage(fixture("audio_bench_44100.wav"), make, state);
    if (seconds > 0) state.counters["x_realtime"] = 1.5 * kSeconds * double(state.iterations()) / seconds;
}
BENCHMARK(BM_EngineSpeed15)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_FFmpegAresample48To44(benchmark::State& state) {
    runPeer(state, kPeer + " -i '" + fixture("audio_bench_48000.wav") + "' -af aresample=44100 -f null -");
}
BENCHMARK(BM_FFmpegAresample48To44)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_FFmpegAtempo15(benchmark::State& state) {
    runPeer(state, kPeer + " -i '" + fixture("audio_bench_44100.wav") + "' -af atempo=1.5 -f null -");
}
BENCHMARK(BM_FFmpegAtempo15)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

const bool kRatios = [] {
    const auto mixRatio = [](const std::string& label, const std::string& ours, const std::string& peer) {
        for (const char* counter : {"x_realtime", "x_realtime_cpu"})
            kybench::RatioReporter::addRatio(label, ours + "/iterations:1/manual_time",
                                             peer + "/iterations:1/manual_time", counter);
    };
    for (const int tracks : {1, 4, 16, 32}) {
        const std::string n = std::to_string(tracks);
        mixRatio("mix " + n + " AAC tracks (engine / amix)", "BM_EngineMix/" + n, "BM_FFmpegAmix/" + n);
    }
    mixRatio("mix 16 WAV tracks (engine / amix)", "BM_EngineMixWav/16", "BM_FFmpegAmixWav/16");
    kybench::RatioReporter::addRatio("48 to 44.1 kHz x real time (engine / aresample)",
                                     "BM_EngineResample48To44/iterations:3/manual_time",
                                     "BM_FFmpegAresample48To44/iterations:3/manual_time", "x_realtime");
    kybench::RatioReporter::addRatio("speed 1.5 x real time of input (engine / atempo)",
                                     "BM_EngineSpeed15/iterations:3/manual_time",
                                     "BM_FFmpegAtempo15/iterations:3/manual_time", "x_realtime");
    return true;
}();

// Everything on the core the program starts on, its own threads and the
// peer's process alike.
void pinToOneCore() {
    const int cpu = sched_getcpu();
    if (cpu < 0) return;
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    sched_setaffinity(0, sizeof set, &set);
}

}  // namespace

int main(int argc, char** argv) {
    pinToOneCore();
    return kybench::runBenchmarks(argc, argv);
}
