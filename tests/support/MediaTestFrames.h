#pragma once

#include <cstdint>
#include <vector>

#include "Render/Media/FFDeleter.h"

namespace kytest {

// A smooth RGBA test picture: red grows left to right, green top to bottom,
// blue with the shift; alpha 255.
std::vector<uint8_t> gradientRgba(int width, int height, int shift);

// A planar-float frame of a sine (the same in every channel) starting at
// sample firstSample, its pts that sample index (time base 1/sampleRate).
KYVideoEngine::Core::AVFramePtr sineFrame(int sampleRate, int channels, int samples, int64_t firstSample,
                                          double frequency, float amplitude = 0.5f);

// Peak signal-to-noise ratio of the colour channels (alpha ignored) of two
// RGBA pictures of the same size, in dB; 100 when they are equal.
double psnrRgb(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b);

}  // namespace kytest
