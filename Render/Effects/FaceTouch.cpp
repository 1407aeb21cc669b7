/*
 * Smooths skin-coloured pixels and tints the picture with a fragment program whose text is
 * assembled here from fixed parts and parts generated for a ProgramKey. Setters and update write
 * mValues under mMutex, keeping its key in step with the blur and the colour strengths, and update
 * copies mValues to mDrawn. draw works from mDrawn without the lock, rebuilds the program when the
 * key differs from mBuiltKey, and sends the other values as uniforms. A value set between update
 * and draw therefore reaches the picture only after the next update.
 */
#include "Render/Effects/FaceTouch.h"

#include <algorithm>
#include <cmath>

#include "Render/Core/TimeUnit.h"
#include "Render/Effects/EffectVertexShader.h"
#include "Render/Effects/EffectWorkingSize.h"
#include "Render/Effects/GlslNumber.h"
#include "Render/GL/GLShader.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/GL/QuadGeometry.h"
#include "Render/Graph/RenderEffectRegistrar.h"

namespace KYVideoEngine::Core {
namespace {

const RenderEffectRegistrar<FaceTouch> kRegistrar(FaceTouch::kMatchName);

// In samples: at width 9 the outermost offset of 4 still weighs exp(-0.08), about 0.92 of the
// centre, so small kernels are nearly flat and it is the colour weight that keeps edges.
constexpr float kSpatialSigma = 10.0f;
// On the 0 to 1 colour scale: a sample 0.1 away in one channel keeps about 0.61 of its weight, one
// 0.3 away about 0.01.
constexpr float kColourSigma = 0.1f;

// The normal density the kernel and the colour weight use.
float density(float x, float sigma) {
    return 0.39894f * std::exp(-0.5f * x * x / (sigma * sigma)) / sigma;
}

// Expects a width of at least 1. An even width counts as the odd one below it: 9 and 10 both give
// 4.
int halfWidth(int kernelWidth) {
    return (kernelWidth - 1) / 2;
}

// NaN needs its own case: std::clamp would pass it through, and converting it to int for the
// kernel width is undefined.
float clampTo(float value, float low, float high) {
    return std::isnan(value) ? low : std::clamp(value, low, high);
}

constexpr const char* kDeclarations =
    "varying vec2 textureCoords;\n"
    "uniform sampler2D videoTexture;\n"
    "uniform float skinColorRange;\n"
    "uniform float redden;\n"
    "uniform float whitening;\n"
    "uniform float pinking;\n"
    "uniform float skinHue;\n"
    "uniform vec2 viewSize;\n"
    "uniform lowp float flip;\n"
    "vec4 centreColor;\n"
    "const vec3 lumaWeights = vec3(0.299, 0.587, 0.114);\n"
    "float luma(vec3 c) {\n"
    "    return dot(c, lumaWeights);\n"
    "}\n"
    "vec3 screenOf(vec3 c) {\n"
    "    return 1.0 - (1.0 - c) * (1.0 - c);\n"
    "}\n";

// Hue around the circle from 0 to 1; a pixel is skin within the range (a
// fraction of half the circle) of the skin hue, whichever way round.
constexpr const char* kSkinTest =
    "vec3 rgbToHsv(vec3 c) {\n"
    "    vec4 K = vec4(0.0, -1.0 / 3.0, 2.0 / 3.0, -1.0);\n"
    "    vec4 p = mix(vec4(c.bg, K.wz), vec4(c.gb, K.xy), step(c.b, c.g));\n"
    "    vec4 q = mix(vec4(p.xyw, c.r), vec4(c.r, p.yzx), step(p.x, c.r));\n"
    "    float d = q.x - min(q.w, q.y);\n"
    "    float e = 1.0e-10;\n"
    "    return vec3(abs(q.z + (q.w - q.y) / (6.0 * d + e)), d / (q.x + e), q.x);\n"
    "}\n"
    "float skinFactor(vec3 rgb) {\n"
    "    float d = rgbToHsv(rgb).x - skinHue;\n"
    "    if (abs(d) > 0.5) d -= sign(d);\n"
    "    return 1.0 - smoothstep(skinColorRange - 0.01, skinColorRange, abs(d) / 0.5);\n"
    "}\n";

// Only whether skinFactor is above zero counts, so its soft edge does not blend: a pixel is
// replaced by the blur or left alone. centreColor must be set before blurred() runs, which reads
// it.
constexpr const char* kMain =
    "void main() {\n"
    "    vec2 uv = vec2(textureCoords.x, textureCoords.y * sign(flip) + step(flip, 0.0));\n"
    "    centreColor = texture2D(videoTexture, uv);\n"
    "    vec4 c = centreColor;\n"
    "    if (skinFactor(c.rgb) > 0.0) c.rgb = blurred();\n"
    "    gl_FragColor = vec4(adjustColor(c.rgb), c.a);\n"
    "}\n";

// Enabled passes chain through c in a fixed order, each working on the result of the one before. A
// pass that is off adds no text.
std::string colourAdjust(const FaceTouch::ProgramKey& key) {
    std::string text = "vec3 adjustColor(vec3 c) {\n";
    // The luma weight leaves black unchanged. A grey of 0.5 at whitening 0.3 is screened to 0.75
    // and mixed in by 0.15, giving 0.5375.
    if (key.whiten) text += "    c = clamp(mix(c, screenOf(c), whitening * luma(c)), 0.0, 1.0);\n";
    if (key.redden) {
        // The mix factor above 1 pushes colours away from their grey, raising saturation. t4 moves
        // blue halfway towards green; its luma t5 scales both the square root and the last mix, so
        // that step fades out in dark areas.
        text +=
            "    vec3 r1 = mix(c, screenOf(c), 0.2 * redden);\n"
            "    vec3 t3 = mix(vec3(luma(r1)), r1, 1.0 + redden);\n"
            "    vec3 t4 = mix(vec3(t3.r, t3.g, t3.g), t3, 0.5);\n"
            "    float t5 = luma(t4);\n"
            "    c = clamp(mix(t3, mix(t4, sqrt(t4), t5), redden * t5), 0.0, 1.0);\n";
    }
    if (key.pinking) {
        // Each channel's two factors add up to 1, so 0 and 1 stay fixed while the middle rises,
        // blue most: 0.25 becomes about 0.35 in red and 0.44 in blue.
        text +=
            "    vec3 pink = vec3(0.41 * sqrt(c.r) + 0.59 * c.r, 0.568 * sqrt(c.g) + 0.432 * c.g,\n"
            "                     0.7640001 * sqrt(c.b) + 0.2359999 * c.b);\n"
            "    c = clamp(mix(c, pink, pinking * luma(c)), 0.0, 1.0);\n";
    }
    return text + "    return c;\n}\n";
}

// GLSL for OpenGL ES 2 has no implicit conversion from int to float, so -4 must be written as
// -4.0.
std::string offsetLiteral(int steps) {
    return std::to_string(steps) + ".0";
}

// Every sample of the square neighbourhood unrolled, its spatial weight
// (normalised so that the colour weight at distance 0 is 1) a constant.
std::string bilateralBlur(int kernelWidth) {
    // Width 0 has to leave here: h would be 0 and the loop below would write to an empty vector.
    if (kernelWidth < 1) return "vec3 blurred() {\n    return centreColor.rgb;\n}\n";
    const int h = halfWidth(kernelWidth);
    std::vector<float> kernel(static_cast<size_t>(kernelWidth));
    // Filled symmetrically from the middle. With an even width the last element is neither filled
    // nor read: width 10 uses indices 0 to 8.
    for (int i = 0; i <= h; ++i) {
        kernel[static_cast<size_t>(h - i)] = density(static_cast<float>(i), kSpatialSigma);
        kernel[static_cast<size_t>(h + i)] = density(static_cast<float>(i), kSpatialSigma);
    }
    const float z = 1.0f / density(0.0f, kColourSigma);
    std::string text = "float colourWeight(vec3 v) {\n    return 0.39894 * exp(-0.5 * dot(v, v) / " +
                       glslFloat(kColourSigma * kColourSigma) + ") / " + glslFloat(kColourSigma) +
                       ";\n}\n"
                       "vec3 blurred() {\n"
                       "    vec3 sum = vec3(0.0);\n"
                       "    float weights = 0.0;\n"
                       "    vec3 s;\n"
                       "    float w;\n";
    // The sample at j = 0, k = 0 is the centre pixel itself with full colour weight, which keeps
    // weights above zero for the final division. Widths 1 and 2 have only this sample and change
    // nothing.
    for (int j = -h; j <= h; ++j) {
        for (int k = -h; k <= h; ++k) {
            const float spatial = z * kernel[static_cast<size_t>(k + h)] * kernel[static_cast<size_t>(j + h)];
            // The offset is added before the flip, which is the same as in main, so the samples
            // surround the pixel main has read.
            text += "    s = texture2D(videoTexture, vec2(textureCoords.x + " + offsetLiteral(j) +
                    " / viewSize.x, (textureCoords.y + " + offsetLiteral(k) +
                    " / viewSize.y) * sign(flip) + step(flip, 0.0))).rgb;\n"
                    "    w = colourWeight(s - centreColor.rgb) * " +
                    glslFloat(spatial) +
                    ";\n"
                    "    sum += s * w;\n"
                    "    weights += w;\n";
        }
    }
    return text + "    return sum / weights;\n}\n";
}

}  // namespace

std::string FaceTouch::vertexSource() {
    return effectPlainVertexShader();
}

std::string FaceTouch::fragmentSource(const ProgramKey& key) {
    // The order matters, as GLSL needs functions and uniforms declared before use: the
    // declarations serve all later parts, and main calls into the three before it.
    return kDeclarations + colourAdjust(key) + kSkinTest + bilateralBlur(key.kernelWidth) + kMain;
}

// Has to agree with the loops in bilateralBlur. The read of the centre pixel in main is not
// counted.
int FaceTouch::sampleCount(int kernelWidth) {
    if (kernelWidth < 1) return 0;
    const int side = 2 * halfWidth(kernelWidth) + 1;
    return side * side;
}

FaceTouch::FaceTouch(RenderLayer* owner) : GeneralEffectBase(owner) {
    mDrawn = mValues;
}

FaceTouch::FaceTouch(const FaceTouch& other) : GeneralEffectBase(other) {
    {
        std::lock_guard<std::mutex> lock(other.mMutex);
        mValues = other.mValues;
    }
    mDrawn = mValues;
    // Looks up the copy's own parameters instead of taking the pointers held by other.
    bindParameters();
}

FaceTouch::~FaceTouch() = default;

// Slot i holds parameter i + 1, so the indices in update run one below the definition's numbers.
void FaceTouch::bindParameters() {
    for (size_t i = 0; i < mParameters.size(); ++i) mParameters[i] = parameter(static_cast<int>(i) + 1);
}

void FaceTouch::load(const rapidjson::Value& definition, Config* config) {
    // The base loads first, so that the lookup that follows finds the new definition's parameters.
    GeneralEffectBase::load(definition, config);
    bindParameters();
}

// The cast drops the fraction: going from 9.2 to 9.8 keeps the key and the program, and anything
// below 1 gives width 0, no blur. The upper limit also bounds the length of the unrolled program.
void FaceTouch::setBlurLocked(float value) {
    value = clampTo(value, 0.0f, 30.0f);
    mValues.blur = value;
    mValues.key.kernelWidth = static_cast<int>(value);
}

// A strength below the threshold is still stored: 0.6 reads back as 0.6, but its pass is off.
void FaceTouch::setPassLocked(float& stored, bool& pass, float value) {
    stored = clampTo(value, 0.0f, 100.0f);
    pass = stored >= 1.0f;
}

void FaceTouch::setBlur(float value) {
    std::lock_guard<std::mutex> lock(mMutex);
    setBlurLocked(value);
}

void FaceTouch::setWhiten(float value) {
    std::lock_guard<std::mutex> lock(mMutex);
    setPassLocked(mValues.whiten, mValues.key.whiten, value);
}

void FaceTouch::setRedden(float value) {
    std::lock_guard<std::mutex> lock(mMutex);
    setPassLocked(mValues.redden, mValues.key.redden, value);
}

void FaceTouch::setPinking(float value) {
    std::lock_guard<std::mutex> lock(mMutex);
    setPassLocked(mValues.pinking, mValues.key.pinking, value);
}

void FaceTouch::setSkinRange(float value) {
    std::lock_guard<std::mutex> lock(mMutex);
    mValues.skinRange = clampTo(value, 0.0f, 100.0f);
}

void FaceTouch::setSkinHue(float value) {
    std::lock_guard<std::mutex> lock(mMutex);
    mValues.skinHue = clampTo(value, 0.0f, 1.0f);
}

// The getters read mValues, so they show a new value before update has handed it to the draw.
float FaceTouch::blur() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mValues.blur;
}

float FaceTouch::skinRange() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mValues.skinRange;
}

float FaceTouch::whiten() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mValues.whiten;
}

float FaceTouch::redden() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mValues.redden;
}

float FaceTouch::pinking() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mValues.pinking;
}

float FaceTouch::skinHue() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mValues.skinHue;
}

// The key of the current values, which can be ahead of the program built last.
FaceTouch::ProgramKey FaceTouch::programKey() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mValues.key;
}

void FaceTouch::update(const TimeUnit& time) {
    const int64_t frame = time.frame();
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // Starts from the current value, so a setter's value stays if updateFloat writes nothing.
        // The result goes through the Locked helpers for clamping and the key; the public setters
        // would lock mMutex a second time, which std::mutex does not allow.
        float value = mValues.blur;
        updateFloat(mParameters[0], frame, value, false);
        setBlurLocked(value);
        updateFloat(mParameters[1], frame, mValues.skinRange, false);
        value = mValues.whiten;
        updateFloat(mParameters[2], frame, value, false);
        setPassLocked(mValues.whiten, mValues.key.whiten, value);
        value = mValues.redden;
        updateFloat(mParameters[3], frame, value, false);
        setPassLocked(mValues.redden, mValues.key.redden, value);
        value = mValues.pinking;
        updateFloat(mParameters[4], frame, value, false);
        setPassLocked(mValues.pinking, mValues.key.pinking, value);
        // Copied under the same lock, so the strengths and the key in mDrawn belong together.
        mDrawn = mValues;
    }
    RenderEffect::update(time);
}

void FaceTouch::draw(GLTexture input, const TimeUnit& /*time*/) {
    if (input.id() == 0) return;
    if (!mProgram || !(mBuiltKey == mDrawn.key)) {
        mProgram = makeQuadShader(vertexSource(), fragmentSource(mDrawn.key));
        mBuiltKey = mDrawn.key;
        ++mProgramBuilds;
    }
    if (!mVertexBuffer.bind(*mProgram, input)) return;
    // The kernel steps by 1 / viewSize, so the blur's reach is counted in pixels of this size.
    const Vec2i size = effectWorkingSize(*this);
    mProgram->setTexture("videoTexture", GL_TEXTURE_2D, input.id(), 0);
    mProgram->setUniform2f("viewSize", static_cast<float>(size.x()), static_cast<float>(size.y()));
    // Percentages become fractions here, 30 giving 0.3; the skin hue is one already.
    mProgram->setUniform1f("redden", mDrawn.redden / 100.0f);
    mProgram->setUniform1f("skinHue", mDrawn.skinHue);
    mProgram->setUniform1f("pinking", mDrawn.pinking / 100.0f);
    mProgram->setUniform1f("whitening", mDrawn.whiten / 100.0f);
    mProgram->setUniform1f("skinColorRange", mDrawn.skinRange / 100.0f);
    mVertexBuffer.drawAndUnbind(*mProgram);
}

}  // namespace KYVideoEngine::Core
