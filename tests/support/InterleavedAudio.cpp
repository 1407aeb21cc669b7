/*
 * Brings sound from two sources, the ffmpeg program's output and decoded frames, into the same
 * interleaved float form so that it can be compared sample by sample. Integer samples are scaled
 * to the range from -1 to just under 1.
 */
#include "tests/support/InterleavedAudio.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/samplefmt.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>

#include "tests/support/CommandOutput.h"

namespace kytest {
namespace {

float sampleAt(const uint8_t* data, AVSampleFormat format, size_t index) {
    switch (format) {
        case AV_SAMPLE_FMT_U8:
        case AV_SAMPLE_FMT_U8P:
            // Unsigned bytes have their silence at 128: 0 gives -1, 128 gives 0 and 255 gives
            // about 0.992.
            return (static_cast<float>(data[index]) - 128.0f) / 128.0f;
        case AV_SAMPLE_FMT_S16:
        case AV_SAMPLE_FMT_S16P:
            return static_cast<float>(reinterpret_cast<const int16_t*>(data)[index]) / 32768.0f;
        case AV_SAMPLE_FMT_S32:
        case AV_SAMPLE_FMT_S32P:
            // The division is done in double and rounded to float once, at the end.
            return static_cast<float>(reinterpret_cast<const int32_t*>(data)[index] / 2147483648.0);
        case AV_SAMPLE_FMT_FLT:
        case AV_SAMPLE_FMT_FLTP:
            return reinterpret_cast<const float*>(data)[index];
        case AV_SAMPLE_FMT_DBL:
        case AV_SAMPLE_FMT_DBLP:
            return static_cast<float>(reinterpret_cast<const double*>(data)[index]);
        default:
            // Other formats, such as 64-bit integers, read as silence.
            return 0.0f;
    }
}

}  // namespace

InterleavedAudio InterleavedAudio::fromFFmpeg(const std::string& path, int channels) {
    int status = 0;
    const std::string bytes = commandOutput("ffmpeg -nostdin -hide_banner -loglevel error -i " +
                                                shellQuote(path) + " -map 0:a:0 -f f32le -c:a pcm_f32le -",
                                            &status);
    InterleavedAudio audio;
    // The result keeps zero channels, so frames() is 0 and largestDifference() reports too few
    // samples for any count above 0.
    if (status != 0 || channels <= 0) return audio;
    audio.channels = channels;
    // Whole floats only; stray bytes at the end are dropped. The bytes are copied unswapped, which
    // fits a little-endian machine.
    audio.samples.resize(bytes.size() / sizeof(float));
    std::memcpy(audio.samples.data(), bytes.data(), audio.samples.size() * sizeof(float));
    return audio;
}

void InterleavedAudio::append(const AVFrame* frame) {
    const auto format = static_cast<AVSampleFormat>(frame->format);
    const int frameChannels = frame->ch_layout.nb_channels;
    // The first frame sets the channel count, unless it is set already; later frames are fitted to
    // it.
    if (channels == 0) channels = frameChannels;
    const bool planar = av_sample_fmt_is_planar(format);
    for (int i = 0; i < frame->nb_samples; ++i) {
        for (int c = 0; c < channels; ++c) {
            // Missing channels repeat the frame's last one, so mono fills both sides of a stereo
            // result. Surplus channels are ignored.
            const int from = std::min(c, frameChannels - 1);
            // Planar frames have one plane per channel, indexed by sample. Packed ones have a
            // single plane: in stereo, sample 3 of channel 1 is at 3 * 2 + 1 = 7.
            samples.push_back(planar ? sampleAt(frame->extended_data[from], format, static_cast<size_t>(i))
                                     : sampleAt(frame->extended_data[0], format,
                                                static_cast<size_t>(i) * frameChannels + from));
        }
    }
}

float largestDifference(const InterleavedAudio& ours, size_t ourStart, const InterleavedAudio& theirs,
                        size_t theirStart, size_t count) {
    // Checked before the loop because at() does no range check. The value is far above any
    // tolerance for samples of normal scale.
    if (ours.frames() < ourStart + count || theirs.frames() < theirStart + count) return 1e9f;
    const int channels = std::min(ours.channels, theirs.channels);
    float worst = 0.0f;
    for (size_t i = 0; i < count; ++i) {
        for (int c = 0; c < channels; ++c)
            worst = std::max(worst, std::fabs(ours.at(ourStart + i, c) - theirs.at(theirStart + i, c)));
    }
    return worst;
}

}  // namespace kytest
