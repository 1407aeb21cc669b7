// The preview's sound and the timeline's waveforms. One 2300-frame block of
// stereo planar float turned into interleaved 16-bit samples, beside
// libswresample's swr_convert doing the same (FLTP to S16; aim: within 2x).
// The 20000 waveform points of a 10-minute stereo AAC file, time and peak
// resident memory, beside `ffmpeg -i <file> -f s16le -y /dev/null`, which
// decodes and converts the same sound (aim: within 1.3x).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <QString>
#include <QTemporaryDir>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include "bench/support/PeerCommand.h"
#include "bench/support/RatioReporter.h"
#include "bench/support/editor/EditorBench.h"
#include "editor/model/AudioBlock.h"
#include "editor/sound/WaveformDecoder.h"

using namespace KYZUVideoEngine::Cutbench;

namespace {

// A block of the mix as the engine hands it over: two malloc'd channels.
struct PlanarBlock {
    // Fills both channels over the whole block. The second one swings to 1.2, past full scale at
    // 1.0: its first sample, cos(0) * 1.2, would scale to about 39321, more than the 32767 a
    // 16-bit sample holds, so the conversions also meet out-of-range input.
    PlanarBlock() {
        for (float*& channel : channels) {
            channel = static_cast<float*>(std::malloc(kAudioBlockFrames * sizeof(float)));
        }
        for (int i = 0; i < kAudioBlockFrames; ++i) {
            channels[0][i] = std::sin(i * 0.01f);
            channels[1][i] = std::cos(i * 0.013f) * 1.2f;
        }
    }
    ~PlanarBlock() {
        for (float* channel : channels) std::free(channel);
    }
    // The pointers are borrowed: the block still owns both channels and must outlive the list.
    std::vector<float*> list() const { return {channels[0], channels[1]}; }
    float* channels[2];
};

void BM_BlockToInterleavedS16(benchmark::State& state) {
    const PlanarBlock block;
    const std::vector<float*> channels = block.list();
    // Allocated before the loop, so that only the conversion is timed.
    std::vector<char> out(kAudioBlockBytes);
    for (auto _ : state) {
        interleaveAudioBlock(channels, kAudioBlockFrames, out.data());
        benchmark::DoNotOptimize(out.data());
    }
}

void BM_SwrConvertFltpToS16(benchmark::State& state) {
    const PlanarBlock block;
    SwrContext* swr = nullptr;
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    // Rate and layout are the same on both sides, so no resampling or mixing takes place and the
    // peer does only the format change and the interleaving. swr_free also accepts a context that
    // was never allocated.
    if (swr_alloc_set_opts2(&swr, &stereo, AV_SAMPLE_FMT_S16, 44100, &stereo, AV_SAMPLE_FMT_FLTP, 44100, 0,
                            nullptr) < 0 ||
        swr_init(swr) < 0) {
        swr_free(&swr);
        state.SkipWithError("swr_init failed");
        return;
    }
    std::vector<char> out(kAudioBlockBytes);
    // Planar input takes one pointer per channel, while packed S16 output needs a single one.
    const uint8_t* in[2] = {reinterpret_cast<const uint8_t*>(block.channels[0]),
                            reinterpret_cast<const uint8_t*>(block.channels[1])};
    uint8_t* outData = reinterpret_cast<uint8_t*>(out.data());
    for (auto _ : state) {
        benchmark::DoNotOptimize(swr_convert(swr, &outData, kAudioBlockFrames, in, kAudioBlockFrames));
    }
    swr_free(&swr);
}

// Ten minutes of stereo AAC, made once per run.
const std::string& tenMinuteAac() {
    // The statics are initialised in this order on the first call: the folder must exist before
    // the path is formed, and the path before ffmpeg writes to it. Later calls reuse the same
    // file, and the folder goes with it when the program exits.
    static QTemporaryDir folder;
    static const std::string path = (folder.path() + "/ten_minutes.m4a").toStdString();
    static const bool made =
        kybench::runPeerMeasured({"ffmpeg", "-nostdin", "-v", "error", "-f", "lavfi", "-i",
                                  "aevalsrc=sin(2*PI*440*t)|0.5*sin(2*PI*660*t):s=44100:d=600", "-c:a", "aac",
                                  "-b:a", "128k", "-y", path})
            .seconds >= 0;
    // The function returns a reference, so the empty string that reports a failure has to be
    // static as well.
    static const std::string none;
    return made ? path : none;
}

void BM_WaveformPointsTenMinutesAac(benchmark::State& state) {
    const std::string& file = tenMinuteAac();
    if (file.empty()) {
        state.SkipWithError("ffmpeg could not make the AAC file");
        return;
    }
    const WaveformDecoder decoder;
    long peak = 0;
    for (auto _ : state) {
        // The resident size is read before the peak is reset, so the difference is what decoding
        // added to a process already loaded. A size of 80000 KiB before and a peak of 112768 KiB
        // count as 32768 KiB, or 32 MiB. The largest of the iterations is reported.
        const long before = kybench::residentKiB();
        kybench::resetPeakResident();
        const QVector<float> points = decoder.decode(QString::fromStdString(file));
        peak = std::max(peak, kybench::peakResidentKiB() - before);
        // 20000 points over 600 s is one for each 30 ms; any other count ends the row as an error
        // instead of giving a time for a partial result.
        if (points.size() != 20000) {
            state.SkipWithError("the file gave no points");
            return;
        }
    }
    state.counters["peak_MiB"] = peak / 1024.0;
}

void BM_FFmpegDecodesTenMinutesToS16(benchmark::State& state) {
    const std::string& file = tenMinuteAac();
    if (file.empty()) {
        state.SkipWithError("ffmpeg could not make the AAC file");
        return;
    }
    long peak = 0;
    for (auto _ : state) {
        const kybench::PeerRun run = kybench::runPeerMeasured(
            {"ffmpeg", "-nostdin", "-v", "error", "-i", file, "-f", "s16le", "-y", "/dev/null"});
        if (run.seconds < 0) {
            state.SkipWithError("ffmpeg failed on the file");
            return;
        }
        // The time comes from the measured run, in seconds, and counts only because the row is
        // registered with UseManualTime.
        state.SetIterationTime(run.seconds);
        peak = std::max(peak, run.peakKiB);
    }
    state.counters["peak_MiB"] = peak / 1024.0;
}

// Runs during static initialisation, before main. The names must match the reported ones exactly:
// Iterations(3) adds "/iterations:3" and UseManualTime adds "/manual_time", so a change to a
// registration below has to be repeated here.
const bool kRatios = [] {
    kybench::RatioReporter::addRatio("2300-frame block to s16 / swr_convert", "BM_BlockToInterleavedS16",
                                     "BM_SwrConvertFltpToS16");
    kybench::RatioReporter::addRatio("waveform points of 10 min AAC / ffmpeg -f s16le",
                                     "BM_WaveformPointsTenMinutesAac/iterations:3",
                                     "BM_FFmpegDecodesTenMinutesToS16/iterations:3/manual_time");
    kybench::RatioReporter::addRatio("peak memory, waveform / ffmpeg",
                                     "BM_WaveformPointsTenMinutesAac/iterations:3",
                                     "BM_FFmpegDecodesTenMinutesToS16/iterations:3/manual_time", "peak_MiB");
    return true;
}();

}  // namespace

BENCHMARK(BM_BlockToInterleavedS16)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SwrConvertFltpToS16)->Unit(benchmark::kMicrosecond);
// The count is fixed at 3 because each iteration decodes the full ten minutes; the block rows
// above leave the count to the library.
BENCHMARK(BM_WaveformPointsTenMinutesAac)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FFmpegDecodesTenMinutesToS16)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

KY_EDITOR_BENCHMARK_MAIN();
