/*
 * Builds one set of normalised weights and applies it first along the columns, then along the
 * rows. The rounded bytes of the first pass are the input of the second, so rounding happens
 * twice.
 */
#include "tests/support/GaussianReference.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace kytest {
namespace {

using Pixel = std::array<double, 4>;

std::vector<double> weights(int n, float sigma) {
    std::vector<double> w(static_cast<size_t>(n) + 1);
    double total = 0.0;
    for (int i = 0; i <= n; ++i) {
        w[static_cast<size_t>(i)] = std::exp(-double(i) * i / (2.0 * sigma * sigma));
        // Each tap but the centre is used on both sides and counts twice: for n = 1 the total is
        // w[0] + 2 * w[1]. The sigma must not be zero, or the centre would be 0 / 0.
        total += i == 0 ? w[0] : 2.0 * w[static_cast<size_t>(i)];
    }
    for (double& v : w) v /= total;
    return w;
}

uint8_t toByte(double v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
}

RgbaImage pass(const RgbaImage& in, const std::vector<double>& w, bool vertical,
               const std::optional<Colour>& silhouette) {
    const int n = static_cast<int>(w.size()) - 1;
    return makePicture(in.width(), in.height(), [&](int x, int y) {
        Pixel sum{};
        for (int i = -n; i <= n; ++i) {
            const int sx = vertical ? x : std::clamp(x + i, 0, in.width() - 1);
            const int sy = vertical ? std::clamp(y + i, 0, in.height() - 1) : y;
            const uint8_t* p = in.at(sx, sy);
            for (int c = 0; c < 4; ++c) sum[c] += w[static_cast<size_t>(std::abs(i))] * p[c] / 255.0;
        }
        if (silhouette)
            return Rgba{toByte(silhouette->r), toByte(silhouette->g), toByte(silhouette->b), toByte(sum[3])};
        if (sum[3] < 1e-6) return Rgba{0, 0, 0, 0};
        // The quotient can exceed 1 and is clamped in toByte(). A flat area of colour 0.25 and
        // alpha 0.5 leaves the pass with colour 0.5 and alpha 0.5.
        return Rgba{toByte(sum[0] / sum[3]), toByte(sum[1] / sum[3]), toByte(sum[2] / sum[3]),
                    toByte(sum[3])};
    });
}

}  // namespace

RgbaImage gaussianReference(const RgbaImage& picture, int sampleRadius, float sigma,
                            std::optional<Colour> silhouette) {
    const std::vector<double> w = weights(sampleRadius, sigma);
    return pass(pass(picture, w, true, silhouette), w, false, silhouette);
}

}  // namespace kytest
