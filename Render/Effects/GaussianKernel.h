#pragma once

#include <string>
#include <vector>

namespace KYVideoEngine::Core {

// The separable Gaussian that the blur effect and the key edge feather draw
// in two passes (vertical, then horizontal), and the text of its programs.
// The kernel's weights and sampling offsets are written into the program as
// literals; neighbouring taps are merged in pairs so that one linearly
// filtered read takes both weights.

// Taps on each side of the centre for a whole radius r (the standard
// deviation in pixels): 0 below 1; else the distance at which the normalised
// density exp(-d^2 / 2r^2) / sqrt(2 pi r^2) falls to 1/256, rounded down and
// raised to even (1: 4, 2: 6, 5: 12, 10: 22, 20: 36, 50: 60). That distance
// peaks at radius 62 (62 taps, from radius 55 to 69) and falls beyond, where
// a wider Gaussian would then get fewer taps; every radius above 69 keeps the
// 62 taps of the peak instead, its weights still from sigma = r.
int gaussianSampleRadius(float radius);

// The weights of 2n + 1 taps (w_0 at the centre), normalised to a sum of 1,
// folded into n / 2 reads on each side: pair k joins taps 2k + 1 and 2k + 2
// at the offset (weighted mean of the two, in texel steps) with the sum of
// their weights. The first vertexPairs pairs (at most 7) travel from the
// vertex stage as interpolated coordinates, the rest are computed per
// fragment.
struct GaussianKernel {
    static constexpr int kMaxVertexPairs = 7;

    double centreWeight = 1.0;
    std::vector<double> offsets;
    std::vector<double> weights;
    int vertexPairs = 0;

    static GaussianKernel make(int sampleRadius, float sigma);
    int pairs() const { return static_cast<int>(offsets.size()); }
};

// What the fragment stage writes from the weighted sum.
enum class GaussianEnding {
    // The blurred picture: (sum.rgb / sum.a, sum.a), transparent black where
    // nothing of the neighbourhood covers the pixel.
    Plain,
    // The uniform "color" with the blurred alpha.
    Silhouette,
    // Alpha only: all four channels the blurred alpha (the vertical pass,
    // "finalPass" 0) or the colour of "srcTexture" with it (the final pass).
    Feather,
};

struct GaussianProgramText {
    std::string vertex;
    std::string fragment;
};

// Both stages for the kernel of sampleRadius taps and that sigma. The
// vertex stage reads "position" and "inCoords", "texelOffset" (0, 1) or
// (1, 0) and "viewSize" in pixels; the blur's mirrors an input stored
// bottom-up by the uniform "flip" (as effectVertexShader does), the
// feather's takes the coordinates as they are. The input is the sampler
// "texture". Without taps the stages copy the input (the silhouette keeps
// only its alpha).
GaussianProgramText gaussianProgramText(int sampleRadius, float sigma, GaussianEnding ending);

}  // namespace KYVideoEngine::Core
