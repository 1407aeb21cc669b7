#include "Render/Media/FFAudioSeek.h"

#include <algorithm>
#include <cstring>

extern "C" {
#include <libavutil/samplefmt.h>
}

namespace KYVideoEngine::Core {
namespace {

constexpr int64_t kPrerollFrames = 4;
// MP3's bit reservoir holds up to 511 bytes of earlier frames: at low bit
// rates that is five frames back, plus the overlap of the one before.
constexpr int64_t kMp3PrerollFrames = 10;
// Frames of codecs that do not declare a size, in samples.
constexpr int64_t kUnknownFrameSamples = 2048;

// PCM, and lossless codecs without a transform whose windows overlap (FFmpeg
// calls every audio codec intra-only: it means packets, not samples).
bool framesStandAlone(AVCodecID id) {
    const bool pcm = id >= AV_CODEC_ID_PCM_S16LE && id < AV_CODEC_ID_ADPCM_IMA_QT;
    return pcm || id == AV_CODEC_ID_FLAC || id == AV_CODEC_ID_ALAC || id == AV_CODEC_ID_WAVPACK ||
           id == AV_CODEC_ID_TTA;
}

}  // namespace

int64_t audioPrerollSamples(const AVCodecParameters* parameters) {
    if (!parameters || framesStandAlone(parameters->codec_id)) return 0;
    const int64_t frame = parameters->frame_size > 0 ? parameters->frame_size : kUnknownFrameSamples;
    const int64_t frames = parameters->codec_id == AV_CODEC_ID_MP3 ? kMp3PrerollFrames : kPrerollFrames;
    return std::max<int64_t>(parameters->seek_preroll, frame * frames);
}

int constantFrameSamples(const AVCodecParameters* parameters) {
    if (!parameters) return 0;
    if (parameters->frame_size > 0) return parameters->frame_size;
    switch (parameters->codec_id) {
        case AV_CODEC_ID_AC3:
            return 1536;
        case AV_CODEC_ID_MP2:
            return 1152;
        case AV_CODEC_ID_MP3:
            // MPEG-2's low rates halve the frame.
            return parameters->sample_rate >= 32000 ? 1152 : 576;
        case AV_CODEC_ID_AAC:
            return 1024;
        default:
            return 0;
    }
}

int64_t sampleAtPts(int64_t pts, int64_t startPts, AVRational timeBase, int sampleRate, int frameSize) {
    if (sampleRate <= 0 || timeBase.num <= 0 || timeBase.den <= 0) return 0;
    const int64_t ticks = pts - startPts;
    const AVRational perSample{1, sampleRate};
    const int64_t ticksPerSampleDivisor = static_cast<int64_t>(timeBase.num) * sampleRate;
    const bool exact = timeBase.den % ticksPerSampleDivisor == 0;
    if (exact || frameSize <= 0) return av_rescale_q(ticks, timeBase, perSample);
    const AVRational perFrame{frameSize, sampleRate};
    return av_rescale_q(ticks, timeBase, perFrame) * frameSize;
}

bool dropLeadingSamples(AVFrame* frame, int count) {
    if (count <= 0) return true;
    if (count >= frame->nb_samples) {
        frame->nb_samples = 0;
        return true;
    }
    if (av_frame_make_writable(frame) < 0) return false;
    const auto format = static_cast<AVSampleFormat>(frame->format);
    const int channels = frame->ch_layout.nb_channels;
    const int planar = av_sample_fmt_is_planar(format);
    const size_t sampleBytes =
        static_cast<size_t>(av_get_bytes_per_sample(format)) * static_cast<size_t>(planar ? 1 : channels);
    const size_t kept = static_cast<size_t>(frame->nb_samples - count) * sampleBytes;
    for (int plane = 0; plane < (planar ? channels : 1); ++plane) {
        uint8_t* data = frame->extended_data[plane];
        std::memmove(data, data + static_cast<size_t>(count) * sampleBytes, kept);
    }
    frame->nb_samples -= count;
    return true;
}

}  // namespace KYVideoEngine::Core
