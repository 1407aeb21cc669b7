/*
 * Smooths a picture but keeps its edges, by averaging neighbours weighted by both distance and
 * likeness of colour. The blur size comes from a per-frame track in update, passes through the
 * checks of setBlurSize and is built into the text of the fragment shader. A new size therefore
 * only marks the program dirty, and the next draw compiles it.
 */
#include "Render/Effects/BilateralBlurEffect.h"

#include <rapidjson/document.h>

#include <cmath>

#include "Render/Core/TimeUnit.h"
#include "Render/Effects/EffectDataJson.h"
#include "Render/Effects/EffectVertexShader.h"
#include "Render/Effects/EffectWorkingSize.h"
#include "Render/Effects/GlslNumber.h"
#include "Render/GL/GLShader.h"
#include "Render/GL/QuadGeometry.h"
#include "Render/Graph/RenderEffectRegistrar.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Media/RenderSettings.h"
#include "Render/log/corelog.h"

namespace KYVideoEngine::Core {
namespace {

const RenderEffectRegistrar<BilateralBlurEffect> kRegistrar(BilateralBlurEffect::kMatchName);

constexpr float kSigma = 10.0f;

// The normal density. The shader text holds the same formula, and the two must stay alike because
// bZ is worked out here to cancel the shader's peak value.
float normpdf(float x, float sigma) {
    return 0.39894f * std::exp(-0.5f * x * x / (sigma * sigma)) / sigma;
}

}  // namespace

std::string BilateralBlurEffect::fragmentSource(int width) {
    std::string text =
        "varying vec2 textureCoords;\n"
        "uniform sampler2D texture;\n"
        "uniform int blurSize;\n"
        "uniform vec2 viewSize;\n"
        "#define SIGMA " +
        glslNumber(kSigma) +
        "\n"
        "#define BSIGMA " +
        glslNumber(1.0 / static_cast<double>(kSigma)) + "\n";
    // Width 0 gives a plain copy of the picture.
    if (width <= 0) {
        return text +
               "void main() {\n"
               "    gl_FragColor = texture2D(texture, textureCoords);\n"
               "}\n";
    }
    // The kernel reaches k pixels to each side. Width 9 gives k = 4, a table of 9 weights and 81
    // texture reads per pixel; 10 gives the same, and widths 1 and 2 read only the pixel itself.
    // The cost grows with the square of the width.
    const int k = (width - 1) / 2;
    text += "#define kSize " + std::to_string(k) + "\n";
    text += "float kernel[" + std::to_string(2 * k + 1) + "];\n";
    // For a sigma of 0.1 the peak is 3.9894, so bZ is about 0.2507 and a neighbour of equal colour
    // gets a colour weight of 1.
    text += "const float bZ = " + glslNumber(1.0 / static_cast<double>(normpdf(0.0f, 1.0f / kSigma))) + ";\n";
    text +=
        "float normpdf(float x, float sigma) {\n"
        "    return 0.39894 * exp(-0.5 * x * x / (sigma * sigma)) / sigma;\n"
        "}\n"
        "float normpdf3(vec3 v, float sigma) {\n"
        "    return 0.39894 * exp(-0.5 * dot(v, v) / (sigma * sigma)) / sigma;\n"
        "}\n"
        "float normalizeColorChannel(float value, float low, float high) {\n"
        "    return (value - low) / (high - low);\n"
        "}\n"
        "void main() {\n";
    // The weights mirror around entry k. They needn't add up to 1, because the shader divides by
    // the sum Z of the weights it used.
    for (int j = 0; j <= 2 * k; ++j) {
        text += "    kernel[" + std::to_string(j) +
                "] = " + glslFloat(normpdf(static_cast<float>(std::abs(j - k)), kSigma)) + ";\n";
    }
    // Offsets are whole pixels: the coordinate is scaled up by viewSize, moved and scaled back. Z
    // can't be 0, as the centre pixel always counts with a positive weight. Only the colour is
    // averaged; the alpha stays that of the centre.
    return text +
           "    vec4 c0 = texture2D(texture, textureCoords);\n"
           "    vec3 sum = vec3(0.0);\n"
           "    float Z = 0.0;\n"
           "    for (int i = -kSize; i <= kSize; ++i) {\n"
           "        for (int j = -kSize; j <= kSize; ++j) {\n"
           "            vec3 cc = texture2D(texture, (textureCoords * viewSize + vec2(float(i), float(j))) / "
           "viewSize).rgb;\n"
           "            float factor = normpdf3(cc - c0.rgb, BSIGMA) * bZ * kernel[kSize + j] * kernel[kSize "
           "+ i];\n"
           "            Z += factor;\n"
           "            sum += factor * cc;\n"
           "        }\n"
           "    }\n"
           "    gl_FragColor = vec4(sum / Z, c0.a);\n"
           "}\n";
}

BilateralBlurEffect::BilateralBlurEffect(RenderLayer* owner) : RenderEffect(owner) {}

// Only the track is handed on. Size, program and flags begin as in a new effect.
BilateralBlurEffect::BilateralBlurEffect(const BilateralBlurEffect& other)
    : RenderEffect(other), mSizeTrack(other.mSizeTrack) {}

BilateralBlurEffect::~BilateralBlurEffect() = default;

std::string BilateralBlurEffect::matchName() const {
    return kMatchName;
}

bool BilateralBlurEffect::isAnimated() const {
    return mSizeTrack.isAnimated();
}

void BilateralBlurEffect::load(const rapidjson::Value& entry, Config* config) {
    const EffectDataJson data(entry, config);
    size_t refused = 0;
    data.forEachNumber([&](float size) {
        if (size < 0.0f) {
            // Refused sizes are counted so that a long track gives one warning. They take no place
            // in the track, so later sizes move up.
            ++refused;
            return;
        }
        mSizeTrack.append(size);
    });
    if (refused > 0) logWarn("BilateralBlurEffect: %zu negative blur sizes refused", refused);
}

void BilateralBlurEffect::setBlurSize(float size) {
    // NaN needs its own test, since it compares false with everything and would pass the check for
    // negatives.
    if (std::isnan(size) || size < 0.0f) {
        logWarn("BilateralBlurEffect: blur size %g refused, %g stays", static_cast<double>(size),
                static_cast<double>(mBlurSize));
        return;
    }
    if (size > kMaxBlurSize) {
        // The flag keeps an animated size above the limit from logging at each frame; the size is
        // held to the limit every time.
        if (!mLimitReported) {
            logWarn("BilateralBlurEffect: blur size %g held to %g", static_cast<double>(size),
                    static_cast<double>(kMaxBlurSize));
        }
        mLimitReported = true;
        size = kMaxBlurSize;
    }
    // An unchanged size must not reach the dirty flag, or a steady track would compile the shader
    // again for each frame.
    if (size == mBlurSize) return;
    mBlurSize = size;
    mProgramDirty = true;
}

void BilateralBlurEffect::update(const TimeUnit& time) {
    float size = 0.0f;
    // When the track has no value for the frame, the size set before stays in force.
    if (mSizeTrack.lookup(time.frame(), size)) setBlurSize(size);
    RenderEffect::update(time);
}

void BilateralBlurEffect::draw(GLTexture input, const TimeUnit& /*time*/) {
    if (input.id() == 0) return;
    if (mProgramDirty || !mShader) {
        // The fraction is cut off, so 7.9 builds the program for width 7.
        mShader = makeQuadShader(effectVertexShader(), fragmentSource(static_cast<int>(mBlurSize)));
        mProgramDirty = false;
        ++mProgramBuilds;
    }
    if (!mQuadBuffer.bind(*mShader, input)) return;
    RenderManager* root = rootManager();
    // Without a root manager the size is used unscaled.
    const float scaled = root ? root->renderSettings()->scaleFloat(mBlurSize) : mBlurSize;
    mShader->setUniform1i("blurSize", static_cast<int>(scaled));
    // The shader measures its one-pixel steps against this size.
    const Vec2i size = effectWorkingSize(*this);
    mShader->setUniform2f("viewSize", static_cast<float>(size.x()), static_cast<float>(size.y()));
    mQuadBuffer.drawAndUnbind(*mShader);
}

}  // namespace KYVideoEngine::Core
