/*
 * Turns a blur radius into a tap count, a tap count and sigma into a folded kernel, and the kernel
 * into GLSL source. gaussianProgramText ties these together: it makes the kernel, then writes a
 * vertex stage that computes the first sampling coordinates and a fragment stage that sums the
 * weighted reads. Both stages are written from the same kernel, since the size and layout of
 * blurCoordinates must agree between them. Weights and offsets end up as literals, so another
 * radius needs another program.
 */
#include "Render/Effects/GaussianKernel.h"

#include <algorithm>
#include <cmath>

#include "Render/Effects/EffectVertexShader.h"
#include "Render/Effects/GlslNumber.h"

namespace KYVideoEngine::Core {
namespace {

// The radius from which the tap count would fall again; its count holds
// for every larger radius.
constexpr int kPeakRadius = 69;

// Solves the density for the distance where it equals 1/256. For r = 1 the root is about 3.04, cut
// to 3 and raised to 4; for r = 2 it is about 5.6, cut to 5 and raised to 6. The even count lets
// the taps be joined in pairs.
int tapsAtCut(float r) {
    constexpr float kPi = 3.1415927f;
    const float argument = -2.0f * r * r * std::log((1.0f / 256.0f) * std::sqrt(2.0f * kPi * r * r));
    // Negative once the peak of the density itself lies below 1/256 (r above about 102), where no
    // distance solves it. Written negated so that NaN gives 0 too. The caller's cap of 69 stays
    // under that range.
    if (!(argument >= 0.0f)) return 0;
    int n = static_cast<int>(std::floor(std::sqrt(argument)));
    if (n % 2 != 0) ++n;
    return n;
}

// A float literal of GLSL: the number writer's text, with a point where it
// wrote a whole number.
std::string literal(double value) {
    // GLSL ES does not convert int to float by itself, so a bare 1 in a float expression would not
    // compile; 1 becomes 1.0, while 0.25 and 1e-05 pass unchanged.
    std::string text = glslNumber(value);
    if (text.find_first_of(".e") == std::string::npos) text += ".0";
    return text;
}

std::string index(int i) {
    return std::to_string(i);
}

// Writes the vertex stage. Slot 0 of blurCoordinates is the centre, and pair k takes slots 2k + 1
// (plus side) and 2k + 2 (minus side); sumReads relies on this layout.
std::string vertexStage(const GaussianKernel& kernel, bool withFlip) {
    const int coordinates = 2 * kernel.vertexPairs + 1;
    std::string text =
        "attribute vec2 position;\n"
        "attribute vec2 inCoords;\n"
        "varying vec2 textureCoords;\n"
        "uniform vec2 texelOffset;\n"
        "uniform vec2 viewSize;\n"
        "varying vec2 blurCoordinates[" +
        index(coordinates) + "];\n";
    if (withFlip) text += "uniform lowp float flip;\n";
    text += "void main() {\n";
    // With flip 1 this gives y * 1 + 0, the coordinate as it is; with -1 it gives -y + 1, the
    // mirrored one.
    text += withFlip ? "    vec2 coords = vec2(inCoords.x, inCoords.y * sign(flip) + step(flip, 0.0));\n"
                     : "    vec2 coords = inCoords;\n";
    text +=
        "    vec2 stepSize = vec2(texelOffset.x / viewSize.x, texelOffset.y / viewSize.y);\n"
        "    blurCoordinates[0] = coords;\n";
    for (int k = 0; k < kernel.vertexPairs; ++k) {
        const std::string offset = literal(kernel.offsets[static_cast<size_t>(k)]);
        text += "    blurCoordinates[" + index(2 * k + 1) + "] = coords + stepSize * " + offset + ";\n";
        text += "    blurCoordinates[" + index(2 * k + 2) + "] = coords - stepSize * " + offset + ";\n";
    }
    return text +
           "    textureCoords = coords;\n"
           "    gl_Position = vec4(position, 0.0, 1.0);\n"
           "}\n";
}

// The weighted sum of the kernel's reads; read(coordinate) is the GLSL of
// one read's value.
template <class Read>
std::string sumReads(const GaussianKernel& kernel, const std::string& sum, Read read) {
    // Adds to a variable that the caller's text must already have declared and set to zero.
    std::string text =
        "    " + sum + " += " + read("blurCoordinates[0]") + " * " + literal(kernel.centreWeight) + ";\n";
    for (int k = 0; k < kernel.vertexPairs; ++k) {
        const std::string weight = literal(kernel.weights[static_cast<size_t>(k)]);
        text += "    " + sum + " += " + read("blurCoordinates[" + index(2 * k + 1) + "]") + " * " + weight +
                ";\n";
        text += "    " + sum + " += " + read("blurCoordinates[" + index(2 * k + 2) + "]") + " * " + weight +
                ";\n";
    }
    // Pairs beyond the vertex stage's share find their coordinates here. Radius 10 has 22 taps, so
    // 11 pairs: 7 arrive interpolated and 4 are computed in this block. At radius 5 all 6 pairs
    // are interpolated and the block is left out.
    if (kernel.pairs() > kernel.vertexPairs) {
        text += "    highp vec2 stepSize = vec2(texelOffset.x / viewSize.x, texelOffset.y / viewSize.y);\n";
        for (int k = kernel.vertexPairs; k < kernel.pairs(); ++k) {
            const std::string offset = literal(kernel.offsets[static_cast<size_t>(k)]);
            const std::string weight = literal(kernel.weights[static_cast<size_t>(k)]);
            text += "    " + sum + " += " + read("blurCoordinates[0] + stepSize * " + offset) + " * " +
                    weight + ";\n";
            text += "    " + sum + " += " + read("blurCoordinates[0] - stepSize * " + offset) + " * " +
                    weight + ";\n";
        }
    }
    return text;
}

// texelOffset and viewSize are also declared in the vertex stage, where floats are highp by
// default in GLSL ES; a uniform shared by both stages must have the same precision in each, hence
// the highp here.
std::string blurFragmentStage(const GaussianKernel& kernel, bool silhouette) {
    const int coordinates = 2 * kernel.vertexPairs + 1;
    std::string text =
        "varying highp vec2 textureCoords;\n"
        "uniform sampler2D texture;\n"
        "uniform highp vec2 texelOffset;\n"
        "uniform highp vec2 viewSize;\n"
        "uniform vec4 color;\n"
        "varying highp vec2 blurCoordinates[" +
        index(coordinates) +
        "];\n"
        "void main() {\n"
        "    lowp vec4 sum = vec4(0.0);\n";
    text += sumReads(kernel, "sum", [](const std::string& at) { return "texture2D(texture, " + at + ")"; });
    // The summed rgb is dropped, so the second pass needs just the alpha that the first one wrote.
    // The alpha of the colour uniform is not used.
    if (silhouette) return text + "    gl_FragColor = vec4(color.rgb, sum.a);\n}\n";
    // Where the neighbourhood is transparent the colour has no weight to
    // be divided by.
    return text +
           "    if (sum.a < 0.000001) {\n"
           "        gl_FragColor = vec4(0.0);\n"
           "    } else {\n"
           "        gl_FragColor = vec4(sum.rgb / sum.a, sum.a);\n"
           "    }\n"
           "}\n";
}

std::string featherFragmentStage(const GaussianKernel& kernel) {
    const int coordinates = 2 * kernel.vertexPairs + 1;
    std::string text =
        "varying vec2 textureCoords;\n"
        "uniform sampler2D texture;\n"
        "uniform sampler2D srcTexture;\n"
        "uniform vec2 texelOffset;\n"
        "uniform vec2 viewSize;\n"
        "uniform float finalPass;\n"
        "varying vec2 blurCoordinates[" +
        index(coordinates) +
        "];\n"
        "void main() {\n"
        "    float sum = 0.0;\n";
    // Reads alpha alone. The vertical pass must therefore leave its sum in the alpha channel,
    // which both ends of the mix below do.
    text += sumReads(kernel, "sum", [](const std::string& at) { return "texture2D(texture, " + at + ").a"; });
    return text +
           "    vec4 srcColor = texture2D(srcTexture, textureCoords);\n"
           "    gl_FragColor = mix(vec4(sum), vec4(srcColor.rgb, sum), finalPass);\n"
           "}\n";
}

std::string copyFragmentStage(bool silhouette) {
    return std::string(
               "varying vec2 textureCoords;\n"
               "uniform vec4 color;\n"
               "uniform sampler2D texture;\n"
               "void main() {\n"
               "    vec4 texel = texture2D(texture, textureCoords);\n") +
           (silhouette ? "    gl_FragColor = vec4(color.rgb, texel.a);\n" : "    gl_FragColor = texel;\n") +
           "}\n";
}

}  // namespace

int gaussianSampleRadius(float radius) {
    const float r = std::round(radius);
    // Negated so that NaN also means no taps. A radius of 0.5 has already been rounded to 1 and
    // gets 4.
    if (!(r >= 1.0f)) return 0;
    // Without the cap, radius 70 would drop to 60 taps although 69 has 62.
    return tapsAtCut(std::min(r, static_cast<float>(kPeakRadius)));
}

// Needs a non-zero sigma when there are taps, as it divides by it. Counts from
// gaussianSampleRadius are even, so n / 2 pairs cover all of them.
GaussianKernel GaussianKernel::make(int sampleRadius, float sigma) {
    GaussianKernel kernel;
    const int n = std::max(sampleRadius, 0);
    if (n == 0) return kernel;
    const double s = sigma;
    std::vector<double> w(static_cast<size_t>(n) + 1);
    double total = 0.0;
    for (int i = 0; i <= n; ++i) {
        w[static_cast<size_t>(i)] = std::exp(-static_cast<double>(i) * i / (2.0 * s * s)) /
                                    std::sqrt(2.0 * 3.14159265358979323846 * s * s);
        // A side tap is read on both sides of the centre, so it counts twice.
        total += i == 0 ? w[0] : 2.0 * w[static_cast<size_t>(i)];
    }
    // The cut tails would otherwise leave the sum below 1 and make the picture slightly fainter in
    // each pass.
    for (double& weight : w) weight /= total;
    kernel.centreWeight = w[0];
    const int pairs = n / 2;
    for (int k = 0; k < pairs; ++k) {
        const double a = w[static_cast<size_t>(2 * k + 1)];
        const double b = w[static_cast<size_t>(2 * k + 2)];
        const double weight = a + b;
        kernel.weights.push_back(weight);
        // A linearly filtered read at the weighted mean blends the two texels in the ratio a : b,
        // so multiplying it by a + b gives both taps at once. With 4 taps and sigma 1 the offsets
        // are about 1.18 and 3.03. If both weights underflow to 0, the midpoint stands in for 0 /
        // 0.
        kernel.offsets.push_back(weight > 0.0 ? (a * (2 * k + 1) + b * (2 * k + 2)) / weight : 2 * k + 1.5);
    }
    kernel.vertexPairs = std::min(pairs, kMaxVertexPairs);
    return kernel;
}

GaussianProgramText gaussianProgramText(int sampleRadius, float sigma, GaussianEnding ending) {
    const bool feather = ending == GaussianEnding::Feather;
    // Sigma plays no part here, and a feather without taps gets the plain copy.
    if (sampleRadius < 1) {
        return {effectVertexShader(), copyFragmentStage(ending == GaussianEnding::Silhouette)};
    }
    const GaussianKernel kernel = GaussianKernel::make(sampleRadius, sigma);
    return {vertexStage(kernel, !feather),
            feather ? featherFragmentStage(kernel)
                    : blurFragmentStage(kernel, ending == GaussianEnding::Silhouette)};
}

}  // namespace KYVideoEngine::Core
