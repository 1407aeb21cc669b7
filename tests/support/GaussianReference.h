#pragma once

#include <optional>

#include "tests/support/EffectFixture.h"
#include "tests/support/RgbaImage.h"

namespace kytest {

// A CPU model of the two-pass Gaussian blur, tap by tap (no merged reads):
// a vertical pass, whose result is stored as 8-bit RGBA, then a horizontal
// one, each over taps -n..n with the normalised weights of the density
// exp(-i^2 / 2 sigma^2) and the picture's edge pixels repeated beyond it.
// Each pass ends as the effect's: (rgb / a, a), transparent black where a
// is below 1e-6, or the silhouette colour's rgb with the blurred alpha.
RgbaImage gaussianReference(const RgbaImage& picture, int sampleRadius, float sigma,
                            std::optional<Colour> silhouette = std::nullopt);

}  // namespace kytest
