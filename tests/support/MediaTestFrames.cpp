/*
 * Makes pictures and sound whose content can be computed again from the arguments, and measures
 * how far a picture has drifted from its source. The functions share no state, so the same
 * arguments give the same data.
 */
#include "tests/support/MediaTestFrames.h"

#include <cmath>
#include <numbers>

extern "C" {
#include <libavutil/channel_layout.h>
}

namespace kytest {

std::vector<uint8_t> gradientRgba(int width, int height, int shift) {
    std::vector<uint8_t> rgba(size_t(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
            // The divisor makes the last column exactly 255, so width and height must be at least
            // 2. At width 5 the columns hold 0, 63, 127, 191 and 255.
            p[0] = static_cast<uint8_t>(x * 255 / (width - 1));
            p[1] = static_cast<uint8_t>(y * 255 / (height - 1));
            // Blue wraps at 256: shift 100 gives 264, stored as 8, and shifts 128 apart look the
            // same.
            p[2] = static_cast<uint8_t>((64 + shift * 2) & 255);
            p[3] = 255;
        }
    }
    return rgba;
}

KYVideoEngine::Core::AVFramePtr sineFrame(int sampleRate, int channels, int samples, int64_t firstSample,
                                          double frequency, float amplitude) {
    KYVideoEngine::Core::AVFramePtr frame(av_frame_alloc());
    frame->format = AV_SAMPLE_FMT_FLTP;
    frame->sample_rate = sampleRate;
    frame->nb_samples = samples;
    av_channel_layout_default(&frame->ch_layout, channels);
    // The buffer is sized from the format, sample count and channel layout, so these must be set
    // first. On failure the smart pointer frees the frame.
    if (av_frame_get_buffer(frame.get(), 0) < 0) return nullptr;
    for (int c = 0; c < channels; ++c) {
        auto* data = reinterpret_cast<float*>(frame->extended_data[c]);
        for (int i = 0; i < samples; ++i) {
            // Time counts from the absolute sample index, so frames made one after another join
            // without a jump in phase.
            double t = double(firstSample + i) / sampleRate;
            data[i] = amplitude * static_cast<float>(std::sin(2 * std::numbers::pi * frequency * t));
        }
    }
    frame->pts = firstSample;
    return frame;
}

double psnrRgb(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    // 0 is also the lowest value the formula can give, so pictures that cannot be compared rank as
    // the worst match.
    if (a.size() != b.size() || a.empty()) return 0;
    double sum = 0;
    size_t count = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        if (i % 4 == 3) continue;
        double d = double(a[i]) - double(b[i]);
        sum += d * d;
        ++count;
    }
    // Equal pictures would divide by zero below. For scale, a difference of 1 in every colour
    // value gives about 48.1 dB.
    if (sum == 0) return 100;
    return 10 * std::log10(255.0 * 255.0 / (sum / count));
}

}  // namespace kytest
