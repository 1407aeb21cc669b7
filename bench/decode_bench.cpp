// Video decoding through FFVideoReader beside the ffmpeg program on the same
// file, in the same run: decode plus RGBA conversion of a 1080p clip (frames
// per second, both with 4 decoder threads) and the latency of random seeks on
// its long GOP (p50 and p95 in milliseconds; the peer's figure includes
// starting the program). The same for a 1080p 4:4:4 source (full-chroma
// conversion) and for the long-GOP clip in a transport stream, whose seeks
// are set beside those in the MP4. Then the playback of the same clip through a media
// source on Mesa's software rasteriser (headless EGL), without the decoded-
// frame cache: milliseconds per frame of decode, conversion and texture
// upload, beside the reader's decode alone. The colour rows: the same 1080p
// clip tagged BT.709 and 2 s of 1080p 10-bit HEVC, each beside ffmpeg's
// conversion by the file's tags. And the playback audio reader on 60 s of
// AAC and of AC-3 in a transport stream: a read after a seek (pre-roll
// decoded and dropped) beside a straight read of the same block size, and a
// read back at the start after a read elsewhere, which starts a fresh
// decoder, beside the fresh decoder alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "Render/Audio/AudioBuffer.h"
#include "Render/Audio/AudioFFmpegReader.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/Graph/RenderAVLayer.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Media/AVSource.h"
#include "Render/Media/FFAudioDecoder.h"
#include "Render/Media/FFDeleter.h"
#include "Render/Media/FFVideoReader.h"
#include "Render/Template/Config.h"
#include "bench/support/PeerCommand.h"
#include "bench/support/RatioReporter.h"
#include "bench/support/RawGLFrame.h"

using namespace KYVideoEngine::Core;

namespace {

// KY_FIXTURE_DIR comes from the build and has to be a string literal or convert to std::string. A
// missing fixture does not stop the program: the benchmarks that open one through a reader report
// an error and are skipped.
const std::string kClip = std::string(KY_FIXTURE_DIR) + "/long_gop_1080p.mp4";
const std::string kClipTs = std::string(KY_FIXTURE_DIR) + "/long_gop_1080p.ts";
const std::string kClip444 = std::string(KY_FIXTURE_DIR) + "/bench444_1080p.mp4";
const std::string kClip709 = std::string(KY_FIXTURE_DIR) + "/bt709_1080p.mp4";
const std::string kClipHevc10 = std::string(KY_FIXTURE_DIR) + "/hevc10_1080p.mp4";
const std::string kAac60s = std::string(KY_FIXTURE_DIR) + "/audio_bench_44100_330.m4a";
// The name reads as AC-3, 60 s, not as 360 s.
const std::string kAc360s = std::string(KY_FIXTURE_DIR) + "/audio_bench_48000_330_ac3.ts";
// Goes only into the ffmpeg command line. The reader is not told this number, so a change to its
// own thread count has to be repeated here for the two sides to stay comparable.
constexpr int kThreads = 4;  // the reader's decoder threads
// Sets both the number of targets and the iterations of the seek benchmarks, so each target is
// used once. The names in kRatios spell it out as "iterations:30" and have to change with it.
constexpr int kSeeks = 30;

// Uses the steady clock, which never jumps when the system time is set, so a difference cannot
// come out negative.
double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The same seek targets for both sides.
std::vector<double> seekTargets() {
    // The fixed seed makes each call return the same list, which is what lets the reader and
    // ffmpeg be compared seek by seek. The list is in random order, so the seeks go backwards as
    // well as forwards.
    std::mt19937 random(20240611);
    std::uniform_real_distribution<double> seconds(0.0, 9.9);
    std::vector<double> targets(kSeeks);
    for (double& t : targets) t = seconds(random);
    return targets;
}

// Takes the samples by value because it sorts them. The list must not be empty: size() - 1 is
// unsigned and would wrap round.
void reportPercentiles(benchmark::State& state, std::vector<double> millis) {
    std::sort(millis.begin(), millis.end());
    // Picks the nearest sample and does not interpolate. With 30 samples p50 is index 0.5 * 29 +
    // 0.5 = 15, and p95 is 0.95 * 29 + 0.5 = 28.05, cut to 28, the second slowest.
    auto at = [&](double q) { return millis[static_cast<size_t>(q * (millis.size() - 1) + 0.5)]; };
    state.counters["p50_ms"] = at(0.50);
    state.counters["p95_ms"] = at(0.95);
}

// Decodes the whole file once per iteration with a new reader. The clock starts before the reader
// is built, so opening the file counts, as it does for the ffmpeg program; the reader is destroyed
// after the time has been taken.
void readerDecodeRgba(benchmark::State& state, const std::string& path) {
    int64_t frames = 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        FFVideoReader reader(path, 2);
        // Returning straight after SkipWithError also skips the counters below, which would
        // otherwise divide by zero frames and zero seconds.
        if (!reader.isValid()) {
            state.SkipWithError(("fixture missing: " + path).c_str());
            return;
        }
        while (reader.decodeNextFrame()) {
            // The converted frame is asked for at every step, so the figure stands for decode plus
            // RGBA, like ffmpeg's -pix_fmt rgba.
            benchmark::DoNotOptimize(reader.convertedFrame()->data[0]);
            ++frames;
        }
        seconds += secondsSince(start);
        state.SetIterationTime(secondsSince(start));
    }
    // Totals over all iterations are divided, so a slow iteration weighs by its length. These
    // plain counters are printed as they are; the library does not divide them by time or
    // iterations again.
    state.counters["frames/s"] = static_cast<double>(frames) / seconds;
    state.counters["ms/frame"] = seconds * 1000.0 / static_cast<double>(frames);
}

// The peer of readerDecodeRgba(): it reports the same two counters under the same names, which is
// what allows kRatios to divide one by the other.
void ffmpegDecodeRgba(benchmark::State& state, const std::string& path) {
    if (!kybench::haveProgram("ffmpeg")) {
        state.SkipWithError("ffmpeg not installed");
        return;
    }
    // The null muxer throws the frames away after conversion, so no disk writing is measured.
    // -nostdin keeps ffmpeg from reading the terminal. The path is put between single quotes and
    // so may not contain one.
    const std::string command = "ffmpeg -nostdin -v error -threads " + std::to_string(kThreads) + " -i '" +
                                path + "' -pix_fmt rgba -f null -";
    double seconds = 0;
    for (auto _ : state) {
        const double elapsed = kybench::runPeerCommand(command);
        // A negative time is how runPeerCommand() reports failure; it must not reach the sum or
        // SetIterationTime().
        if (elapsed < 0) {
            state.SkipWithError("ffmpeg failed");
            return;
        }
        seconds += elapsed;
        state.SetIterationTime(elapsed);
    }
    // ffmpeg's own output is not parsed, so the frame count is taken from the file's metadata,
    // after the timed loop. It is multiplied by the iterations because seconds is a sum over them:
    // 250 frames run 3 times count as 750.
    FFVideoReader probe(path, 0);
    const double frames = static_cast<double>(probe.metadata().mFrameCount) * state.iterations();
    state.counters["frames/s"] = frames / seconds;
    state.counters["ms/frame"] = seconds * 1000.0 / frames;
}

// The thin functions from here on each bind one clip to a shared body, and their names are what
// the report and kRatios know them by.
void BM_ReaderDecodeRgba1080p(benchmark::State& state) {
    readerDecodeRgba(state, kClip);
}
// UseManualTime() makes the library use the values given to SetIterationTime() instead of its own
// clock. It and Iterations(3) also extend the name to
// "BM_ReaderDecodeRgba1080p/iterations:3/manual_time", the form that kRatios has to quote exactly.
BENCHMARK(BM_ReaderDecodeRgba1080p)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_FFmpegDecodeRgba1080p(benchmark::State& state) {
    ffmpegDecodeRgba(state, kClip);
}
BENCHMARK(BM_FFmpegDecodeRgba1080p)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_ReaderDecodeRgba444_1080p(benchmark::State& state) {
    readerDecodeRgba(state, kClip444);
}
BENCHMARK(BM_ReaderDecodeRgba444_1080p)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_FFmpegDecodeRgba444_1080p(benchmark::State& state) {
    ffmpegDecodeRgba(state, kClip444);
}
BENCHMARK(BM_FFmpegDecodeRgba444_1080p)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_ReaderDecodeRgbaBt709_1080p(benchmark::State& state) {
    readerDecodeRgba(state, kClip709);
}
BENCHMARK(BM_ReaderDecodeRgbaBt709_1080p)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_FFmpegDecodeRgbaBt709_1080p(benchmark::State& state) {
    ffmpegDecodeRgba(state, kClip709);
}
BENCHMARK(BM_FFmpegDecodeRgbaBt709_1080p)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_ReaderDecodeRgbaHevc10_1080p(benchmark::State& state) {
    readerDecodeRgba(state, kClipHevc10);
}
BENCHMARK(BM_ReaderDecodeRgbaHevc10_1080p)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_FFmpegDecodeRgbaHevc10_1080p(benchmark::State& state) {
    ffmpegDecodeRgba(state, kClipHevc10);
}
BENCHMARK(BM_FFmpegDecodeRgbaHevc10_1080p)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_ReaderDecodeRgbaTs1080p(benchmark::State& state) {
    readerDecodeRgba(state, kClipTs);
}
BENCHMARK(BM_ReaderDecodeRgbaTs1080p)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_FFmpegDecodeRgbaTs1080p(benchmark::State& state) {
    ffmpegDecodeRgba(state, kClipTs);
}
BENCHMARK(BM_FFmpegDecodeRgbaTs1080p)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// One reader is opened before the loop and kept for all seeks, so the cost of opening is left out
// and each seek starts from where the last one ended.
void readerRandomSeek(benchmark::State& state, const std::string& path) {
    FFVideoReader reader(path, 2);
    if (!reader.isValid()) {
        state.SkipWithError(("fixture missing: " + path).c_str());
        return;
    }
    const std::vector<double> targets = seekTargets();
    const FFStreamProbe stream = reader.streamProbe();
    // The stream's first timestamp in seconds. A transport stream often does not start at zero: a
    // start of 126000 in a time base of 1/90000 is 1.4 s, and without subtracting it each frame
    // would seem 35 frames late at 25 fps.
    const double startSeconds = static_cast<double>(stream.mStartPts) * av_q2d(stream.mStream->time_base);
    std::vector<double> millis;
    size_t next = 0;
    int wrongFrames = 0;
    for (auto _ : state) {
        // The modulo keeps the index valid if the iterations are ever raised above the number of
        // targets; the list then repeats.
        const TimeUnit target(targets[next++ % targets.size()], 25.0);
        const auto start = std::chrono::steady_clock::now();
        reader.seekTo(target);
        benchmark::DoNotOptimize(reader.convertedFrame()->data[0]);
        // Taken before the check below, so that only the seek and the converted frame are timed.
        const double elapsed = secondsSince(start);
        millis.push_back(elapsed * 1000.0);
        state.SetIterationTime(elapsed);
        // Turns the shown frame's time back into a frame number at the clip's 25 fps. With a start
        // of 1.4 s, a frame at 3.4 s gives 2.0 * 25 = 50. Rounding to the nearest absorbs small
        // floating-point errors, and the comparison adds 0 or 1 to the count.
        const double shown = (reader.current()->mSeconds - startSeconds) * 25.0;
        wrongFrames += std::llround(shown) != target.frame();
    }
    reportPercentiles(state, millis);
    // Seeks that showed another frame than the one asked for.
    state.counters["wrong"] = wrongFrames;
}

void BM_ReaderRandomSeek(benchmark::State& state) {
    readerRandomSeek(state, kClip);
}
BENCHMARK(BM_ReaderRandomSeek)->UseManualTime()->Iterations(kSeeks)->Unit(benchmark::kMillisecond);

// Set beside the MP4 figures of the same reader in kRatios, not beside ffmpeg, so the ratio shows
// the cost of the container.
void BM_ReaderRandomSeekTs(benchmark::State& state) {
    readerRandomSeek(state, kClipTs);
}
BENCHMARK(BM_ReaderRandomSeekTs)->UseManualTime()->Iterations(kSeeks)->Unit(benchmark::kMillisecond);

// Starts a new ffmpeg for each target, so process start and file opening are part of each sample,
// unlike in readerRandomSeek().
void BM_FFmpegRandomSeek(benchmark::State& state) {
    if (!kybench::haveProgram("ffmpeg")) {
        state.SkipWithError("ffmpeg not installed");
        return;
    }
    const std::vector<double> targets = seekTargets();
    std::vector<double> millis;
    size_t next = 0;
    for (auto _ : state) {
        char seek[32];
        // Three decimals give the target to the millisecond, well below the 40 ms a frame lasts at
        // 25 fps.
        std::snprintf(seek, sizeof seek, "%.3f", targets[next++ % targets.size()]);
        // -ss stands before -i on purpose: there it seeks in the input, while after it ffmpeg
        // would decode from the start and discard. -frames:v 1 ends the run after one picture.
        const double elapsed = kybench::runPeerCommand("ffmpeg -nostdin -v error -ss " + std::string(seek) +
                                                       " -i '" + kClip + "' -frames:v 1 -f null -");
        if (elapsed < 0) {
            state.SkipWithError("ffmpeg failed");
            return;
        }
        millis.push_back(elapsed * 1000.0);
        state.SetIterationTime(elapsed);
    }
    reportPercentiles(state, millis);
}
BENCHMARK(BM_FFmpegRandomSeek)->UseManualTime()->Iterations(kSeeks)->Unit(benchmark::kMillisecond);

// In samples per channel. It is the buffer's size, the length of each read and the step of the
// straight read, so the audio rows compare blocks of equal length.
constexpr int kAudioBlock = 1024;

// Reads one block of the playback reader at start into the buffer.
void readAudioBlock(KYVideoEngine::Audio::AudioFFmpegReader& reader,
                    KYVideoEngine::Audio::AudioBuffer<float>& buffer, int64_t start) {
    // The reader writes each channel to its own pointer. The buffer must have two channels of at
    // least kAudioBlock samples; start is a sample position, not a time.
    float* channels[2] = {buffer.writePointer(0), buffer.writePointer(1)};
    reader.read(channels, 2, start, kAudioBlock);
    benchmark::DoNotOptimize(buffer.channelPointer(0)[0]);
}

// Blocks read one after another, as playback reads them.
void BM_AacStraightRead(benchmark::State& state) {
    KYVideoEngine::Audio::AudioFFmpegReader reader(kAac60s.c_str());
    if (!reader.isValid()) {
        state.SkipWithError("fixture audio_bench_44100_330.m4a missing");
        return;
    }
    KYVideoEngine::Audio::AudioBuffer<float> buffer(2, kAudioBlock);
    // Each read begins where the last one ended, so the reader has no reason to seek. The 2000
    // iterations cover 2,048,000 samples, about 46 s at 44.1 kHz, and so stay inside the 60 s
    // file.
    int64_t next = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        readAudioBlock(reader, buffer, next);
        state.SetIterationTime(secondsSince(start));
        next += kAudioBlock;
    }
}
BENCHMARK(BM_AacStraightRead)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);

// Each block after a seek to a random time: the reader seeks ahead of it,
// decodes the pre-roll and drops it.
void seekThenRead(benchmark::State& state, const std::string& path) {
    KYVideoEngine::Audio::AudioFFmpegReader reader(path.c_str());
    if (!reader.isValid()) {
        state.SkipWithError(("fixture missing: " + path).c_str());
        return;
    }
    KYVideoEngine::Audio::AudioBuffer<float> buffer(2, kAudioBlock);
    // A fixed seed again, so that runs can be compared and both formats draw from the same random
    // sequence.
    std::mt19937 random(20240612);
    // The upper bound is inclusive and leaves two blocks, so a read ends at least one block before
    // the end of the file. With 2,646,000 samples the last start is 2,643,952 and that read ends
    // at 2,644,976. The file must hold at least 2048 samples for the range to be valid.
    std::uniform_int_distribution<int64_t> at(0, reader.sampleCount() - 2 * kAudioBlock);
    for (auto _ : state) {
        // Drawn before the clock starts, so the random generator is not timed.
        const int64_t target = at(random);
        const auto start = std::chrono::steady_clock::now();
        readAudioBlock(reader, buffer, target);
        state.SetIterationTime(secondsSince(start));
    }
}
void BM_AacSeekThenRead(benchmark::State& state) {
    seekThenRead(state, kAac60s);
}
BENCHMARK(BM_AacSeekThenRead)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);
void BM_Ac3SeekThenRead(benchmark::State& state) {
    seekThenRead(state, kAc360s);
}
BENCHMARK(BM_Ac3SeekThenRead)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);

// A block at the start after one at 1.25 s (not timed), as a preview that
// goes back to the start reads it: the seek there starts a fresh decoder.
void readAtStart(benchmark::State& state, const std::string& path) {
    KYVideoEngine::Audio::AudioFFmpegReader reader(path.c_str());
    if (!reader.isValid()) {
        state.SkipWithError(("fixture missing: " + path).c_str());
        return;
    }
    KYVideoEngine::Audio::AudioBuffer<float> buffer(2, kAudioBlock);
    // As a sample position: 55125 at 44.1 kHz, 60000 at 48 kHz.
    const auto elsewhere = static_cast<int64_t>(reader.sampleRate() * 1.25);
    for (auto _ : state) {
        // Moves the reader away before the clock starts. Without it the first iteration would read
        // from a reader just opened, and not go back from a later position.
        readAudioBlock(reader, buffer, elsewhere);
        const auto start = std::chrono::steady_clock::now();
        readAudioBlock(reader, buffer, 0);
        state.SetIterationTime(secondsSince(start));
    }
}
void BM_AacReadAtStart(benchmark::State& state) {
    readAtStart(state, kAac60s);
}
BENCHMARK(BM_AacReadAtStart)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);
void BM_Ac3ReadAtStart(benchmark::State& state) {
    readAtStart(state, kAc360s);
}
BENCHMARK(BM_Ac3ReadAtStart)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);

// The fresh decoder alone: made and opened for the file's audio stream, and
// freed, as the reader frees the one it replaces.
void freshDecoder(benchmark::State& state, const std::string& path) {
    AVFormatContext* opened = nullptr;
    if (avformat_open_input(&opened, path.c_str(), nullptr, nullptr) < 0) {
        state.SkipWithError(("fixture missing: " + path).c_str());
        return;
    }
    // Takes ownership as soon as the file is open, so the returns below need no cleanup of their
    // own. When opening fails, FFmpeg frees the context itself and there is nothing to own.
    const AVInputFormatContextPtr format(opened);
    const AVCodec* codec = nullptr;
    // A failure to read the stream information becomes -1, so it meets the same check as a file
    // without audio, for which av_find_best_stream() returns a negative code. That call also fills
    // in the decoder for the stream it picks.
    const int index = avformat_find_stream_info(format.get(), nullptr) < 0
                          ? -1
                          : av_find_best_stream(format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (index < 0 || !codec) {
        state.SkipWithError(("no audio stream in " + path).c_str());
        return;
    }
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // The result of openAudioDecoder() is a temporary that dies at the end of this statement,
        // after the null test. Its release therefore falls inside the timed span; kept in a named
        // variable, it would be freed only after the clock was read.
        const bool opened = openAudioDecoder(format->streams[index], codec).context != nullptr;
        state.SetIterationTime(secondsSince(start));
        if (!opened) {
            state.SkipWithError("the decoder does not open");
            return;
        }
    }
}
void BM_AacFreshDecoder(benchmark::State& state) {
    freshDecoder(state, kAac60s);
}
BENCHMARK(BM_AacFreshDecoder)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);
void BM_Ac3FreshDecoder(benchmark::State& state) {
    freshDecoder(state, kAc360s);
}
BENCHMARK(BM_Ac3FreshDecoder)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);

// Every frame of the clip in order, as a layer plays it: the source seeks
// (decoding forward), converts and uploads; glFinish makes the upload count.
void BM_SourcePlayback1080p(benchmark::State& state) {
    // Comes first because the source uploads into a texture, which needs a current GL context.
    if (!kybench::ensureHeadlessContext()) {
        state.SkipWithError("no EGL context");
        return;
    }
    Config config(1920, 1080, 25.0, 250, "root", 0);
    int64_t frames = 0;
    double seconds = 0;
    for (auto _ : state) {
        // Manager, source and layer are new in each iteration but are built before the clock
        // starts, so opening the file is not part of the playback time.
        RenderManager root(&config, false, -1, -1);
        auto* source = new AVSource("clip", &root, kClip, 0.0);
        if (!source->isValid()) {
            state.SkipWithError("fixture long_gop_1080p.mp4 missing");
            return;
        }
        RenderAVLayer layer(&root);
        layer.setSource(source);
        // Whole frames only, as the cast cuts off a fraction: 10 s gives 250 frames, 9.99 s gives
        // 249.
        const int64_t count = static_cast<int64_t>(source->duration().seconds() * 25.0);
        const auto start = std::chrono::steady_clock::now();
        for (int64_t frame = 0; frame < count; ++frame) {
            // The time is built from the frame number, so frame 50 stands for 2 s at 25 fps and no
            // rounding error adds up over the loop.
            source->prepareFrame(&layer, TimeUnit(frame, 25.0), true);
            benchmark::DoNotOptimize(source->texture());
        }
        // Called once after the last frame and before the clock is read. Waiting after each frame
        // would forbid any overlap of upload and decoding and give a slower figure.
        openGLSuite()->glFinish();
        const double elapsed = secondsSince(start);
        // Detaches the source while both still exist; at the end of the iteration the layer is
        // destroyed before the manager.
        layer.setSource(nullptr);
        frames += count;
        seconds += elapsed;
        state.SetIterationTime(elapsed);
    }
    state.counters["ms/frame"] = seconds * 1000.0 / static_cast<double>(frames);
}
BENCHMARK(BM_SourcePlayback1080p)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

// The lambda runs while the program's static objects are initialised, so the ratios are registered
// before main() begins; the bool serves only to give it something to initialise. Each entry names
// the dividend first, then the divisor, then the counter to compare. The names are plain text, so
// a changed iteration count or function name must be repeated here by hand.
const bool kRatios = [] {
    kybench::RatioReporter::addRatio("decode+RGBA 1080p frames/s (reader / ffmpeg)",
                                     "BM_ReaderDecodeRgba1080p/iterations:3/manual_time",
                                     "BM_FFmpegDecodeRgba1080p/iterations:3/manual_time", "frames/s");
    // Compared in ms/frame, so here a value below 1 means the reader is faster, while in the
    // frames/s rows around it that is a value above 1.
    kybench::RatioReporter::addRatio("4:4:4 decode+RGBA 1080p ms/frame (reader / ffmpeg)",
                                     "BM_ReaderDecodeRgba444_1080p/iterations:3/manual_time",
                                     "BM_FFmpegDecodeRgba444_1080p/iterations:3/manual_time", "ms/frame");
    kybench::RatioReporter::addRatio("BT.709 decode+RGBA 1080p frames/s (reader / ffmpeg)",
                                     "BM_ReaderDecodeRgbaBt709_1080p/iterations:3/manual_time",
                                     "BM_FFmpegDecodeRgbaBt709_1080p/iterations:3/manual_time", "frames/s");
    kybench::RatioReporter::addRatio("10-bit HEVC decode+RGBA 1080p frames/s (reader / ffmpeg)",
                                     "BM_ReaderDecodeRgbaHevc10_1080p/iterations:3/manual_time",
                                     "BM_FFmpegDecodeRgbaHevc10_1080p/iterations:3/manual_time", "frames/s");
    // Without a counter name the time per iteration is compared. One iteration is one block on
    // both sides, so the different counts, 300 and 2000, do not distort the ratio.
    kybench::RatioReporter::addRatio("AAC block after a seek / straight block (time per block)",
                                     "BM_AacSeekThenRead/iterations:300/manual_time",
                                     "BM_AacStraightRead/iterations:2000/manual_time");
    kybench::RatioReporter::addRatio("AC-3 (TS) block after a seek / AAC block after a seek",
                                     "BM_Ac3SeekThenRead/iterations:300/manual_time",
                                     "BM_AacSeekThenRead/iterations:300/manual_time");
    kybench::RatioReporter::addRatio("AAC block at the start after one elsewhere / after a seek",
                                     "BM_AacReadAtStart/iterations:300/manual_time",
                                     "BM_AacSeekThenRead/iterations:300/manual_time");
    kybench::RatioReporter::addRatio("AC-3 (TS) block at the start after one elsewhere / after a seek",
                                     "BM_Ac3ReadAtStart/iterations:300/manual_time",
                                     "BM_Ac3SeekThenRead/iterations:300/manual_time");
    // Shows how much of a read at the start goes into making the decoder: 0.25 would be a quarter,
    // the rest being the seek and the decoding.
    kybench::RatioReporter::addRatio("fresh decoder / block at the start, AAC",
                                     "BM_AacFreshDecoder/iterations:300/manual_time",
                                     "BM_AacReadAtStart/iterations:300/manual_time");
    kybench::RatioReporter::addRatio("fresh decoder / block at the start, AC-3 (TS)",
                                     "BM_Ac3FreshDecoder/iterations:300/manual_time",
                                     "BM_Ac3ReadAtStart/iterations:300/manual_time");
    kybench::RatioReporter::addRatio("TS decode+RGBA 1080p frames/s (reader / ffmpeg)",
                                     "BM_ReaderDecodeRgbaTs1080p/iterations:3/manual_time",
                                     "BM_FFmpegDecodeRgbaTs1080p/iterations:3/manual_time", "frames/s");
    // "p50_ms" and "p95_ms" have to match the counters set in reportPercentiles().
    kybench::RatioReporter::addRatio("random seek p50 ms (reader / ffmpeg)",
                                     "BM_ReaderRandomSeek/iterations:30/manual_time",
                                     "BM_FFmpegRandomSeek/iterations:30/manual_time", "p50_ms");
    kybench::RatioReporter::addRatio("random seek p95 ms (reader / ffmpeg)",
                                     "BM_ReaderRandomSeek/iterations:30/manual_time",
                                     "BM_FFmpegRandomSeek/iterations:30/manual_time", "p95_ms");
    kybench::RatioReporter::addRatio("TS seek p50 ms (TS / MP4)",
                                     "BM_ReaderRandomSeekTs/iterations:30/manual_time",
                                     "BM_ReaderRandomSeek/iterations:30/manual_time", "p50_ms");
    kybench::RatioReporter::addRatio("TS seek p95 ms (TS / MP4)",
                                     "BM_ReaderRandomSeekTs/iterations:30/manual_time",
                                     "BM_ReaderRandomSeek/iterations:30/manual_time", "p95_ms");
    // The two sides differ in more than the upload: the reader's time includes opening the file,
    // the playback's does not.
    kybench::RatioReporter::addRatio("source playback ms/frame, cache off (decode+upload / decode alone)",
                                     "BM_SourcePlayback1080p/iterations:2/manual_time",
                                     "BM_ReaderDecodeRgba1080p/iterations:3/manual_time", "ms/frame");
    return true;
}();

}  // namespace

// Stands outside the anonymous namespace, because a main() inside one would not be the program's
// entry point.
KY_BENCHMARK_MAIN()
