// The editor's media probes and first-frame grab beside the ffmpeg programs
// on the same files, in the same run: the video probe of a 1080p H.264 clip
// and of a 29.97 fps one beside `ffprobe -show_streams`, the audio probe of
// 10 s of MP3 beside the same, and the grab of the 1080p clip beside
// `ffmpeg -ss 1 -i ... -frames:v 1 -f rawvideo -pix_fmt rgb24` (the peer's
// figures include starting the program). Then the image cache's answers
// once a picture is made: a first frame, a tile thumbnail and a waveform.
#include <benchmark/benchmark.h>

#include <string>

#include <QString>

#include "bench/support/PeerCommand.h"
#include "bench/support/RatioReporter.h"
#include "bench/support/editor/EditorBench.h"
#include "editor/helper/GlobalAudio.h"
#include "editor/helper/GlobalVideo.h"
#include "editor/helper/ImageCache.h"
#include "editor/timeline/TimelineWaveform.h"

using namespace KYZUVideoEngine::Cutbench;

namespace {

// KY_FIXTURE_DIR is a string fixed at build time. Wrapping it in std::string lets + join the
// parts, so "helper_tone.mp3" becomes that directory, a slash and the name.
std::string fixture(const char* name) {
    return std::string(KY_FIXTURE_DIR) + "/" + name;
}

const std::string kClip1080 = fixture("helper_1080p.mp4");
const std::string kClip2997 = fixture("helper_2997.mp4");
const std::string kTone = fixture("helper_tone.mp3");

// Times any callable that takes a QString and returns something with a duration member. The path
// is converted once, outside the loop. A duration of zero or less counts as a failed probe and
// ends the run with an error, so a missing fixture is not reported as a very fast probe.
template <typename Probe>
void probe(benchmark::State& state, const std::string& path, Probe run) {
    const QString file = QString::fromStdString(path);
    for (auto _ : state) {
        const auto data = run(file);
        if (data.duration <= 0) {
            state.SkipWithError(("cannot probe " + path).c_str());
            return;
        }
        benchmark::DoNotOptimize(data);
    }
}

// Runs an external command once per iteration and reports the seconds that runPeerCommand returns.
// A missing program skips the benchmark before the loop, and a negative time marks a failed
// command and stops it. Callers must be registered with UseManualTime, or the time set here is not
// the one reported.
void peer(benchmark::State& state, const std::string& program, const std::string& command) {
    if (!kybench::haveProgram(program)) {
        state.SkipWithError((program + " not found (package ffmpeg)").c_str());
        return;
    }
    for (auto _ : state) {
        const double seconds = kybench::runPeerCommand(command);
        if (seconds < 0) {
            state.SkipWithError(("failed: " + command).c_str());
            return;
        }
        state.SetIterationTime(seconds);
    }
}

// The single quotes keep a fixture path containing spaces together as one argument.
std::string ffprobe(const std::string& path) {
    return "ffprobe -v error -show_streams '" + path + "'";
}

void BM_VideoProbe1080p(benchmark::State& state) {
    probe(state, kClip1080, &GlobalVideo::getVideoMetaData);
}
void BM_FFprobe1080p(benchmark::State& state) {
    peer(state, "ffprobe", ffprobe(kClip1080));
}
void BM_VideoProbe2997(benchmark::State& state) {
    probe(state, kClip2997, &GlobalVideo::getVideoMetaData);
}
void BM_FFprobe2997(benchmark::State& state) {
    peer(state, "ffprobe", ffprobe(kClip2997));
}
void BM_AudioProbeMp3(benchmark::State& state) {
    probe(state, kTone, &GlobalAudio::getAudioMetaData);
}
void BM_FFprobeMp3(benchmark::State& state) {
    peer(state, "ffprobe", ffprobe(kTone));
}

void BM_Grab1080p(benchmark::State& state) {
    const QString file = QString::fromStdString(kClip1080);
    for (auto _ : state) {
        const QImage image = GlobalVideo::CreateImgToVideo(file, 0);
        if (image.isNull()) {
            state.SkipWithError("cannot grab the 1080p clip");
            return;
        }
        // Passing the pixel pointer on keeps the compiler from dropping the grab as unused, and
        // constBits does so without detaching or copying the image.
        benchmark::DoNotOptimize(image.constBits());
    }
}
// The raw frame goes to /dev/null, so no disk write enters the time. As that path already exists,
// -y is needed for ffmpeg to accept it as output, and -nostdin keeps it from waiting for input.
void BM_FFmpegGrab1080p(benchmark::State& state) {
    peer(state, "ffmpeg",
         "ffmpeg -nostdin -v error -ss 1 -i '" + kClip1080 +
             "' -frames:v 1 -f rawvideo -pix_fmt rgb24 -y /dev/null");
}

// The first call to ask, before the loop, makes the picture if needed and checks that there is
// one, so its cost stays out of the measurement. The loop then times repeated requests. The result
// type needs only isNull and cacheKey.
template <typename Ask>
void cacheHit(benchmark::State& state, Ask ask) {
    if (ask().isNull()) {
        state.SkipWithError("the cache made no picture");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(ask().cacheKey());
}

void BM_CacheHitFirstFrame(benchmark::State& state) {
    const QString file = QString::fromStdString(kClip1080);
    // Capturing by reference is fine here because cacheHit finishes using the lambda before this
    // function's locals go away.
    cacheHit(state, [&] { return ImageCache::instance()->videoFirstFrame(file); });
}
void BM_CacheHitThumbnail(benchmark::State& state) {
    const QString file = QString::fromStdString(kClip1080);
    cacheHit(state, [&] { return ImageCache::instance()->roundedThumbnail(file, 16, true); });
}
void BM_CacheHitWaveform(benchmark::State& state) {
    const QString file = QString::fromStdString(kTone);
    cacheHit(state, [&] { return timelineWaveform(file); });
}

// Peer names carry the suffixes their registrations produce: Iterations(20) adds "/iterations:20"
// and UseManualTime adds "/manual_time". The in-process probes set neither, so their names stand
// bare. Changing a registration below means changing its string here too. The cache benchmarks
// take no part in a ratio.
const bool kRatios = [] {
    kybench::RatioReporter::addRatio("video probe 1080p / ffprobe", "BM_VideoProbe1080p",
                                     "BM_FFprobe1080p/iterations:20/manual_time");
    kybench::RatioReporter::addRatio("video probe 29.97 / ffprobe", "BM_VideoProbe2997",
                                     "BM_FFprobe2997/iterations:20/manual_time");
    kybench::RatioReporter::addRatio("audio probe mp3 / ffprobe", "BM_AudioProbeMp3",
                                     "BM_FFprobeMp3/iterations:20/manual_time");
    kybench::RatioReporter::addRatio("first-frame grab 1080p / ffmpeg -ss 1", "BM_Grab1080p",
                                     "BM_FFmpegGrab1080p/iterations:20/manual_time");
    return true;
}();

}  // namespace

BENCHMARK(BM_VideoProbe1080p)->Unit(benchmark::kMillisecond);
// Each iteration starts a process, so the count is fixed at 20 instead of being left to the
// library, which would repeat until its minimum time is reached.
BENCHMARK(BM_FFprobe1080p)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VideoProbe2997)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FFprobe2997)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AudioProbeMp3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FFprobeMp3)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Grab1080p)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FFmpegGrab1080p)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
// Cache answers are reported in microseconds, unlike the probes and grabs above, which use
// milliseconds.
BENCHMARK(BM_CacheHitFirstFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CacheHitThumbnail)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CacheHitWaveform)->Unit(benchmark::kMicrosecond);

KY_EDITOR_BENCHMARK_MAIN();
