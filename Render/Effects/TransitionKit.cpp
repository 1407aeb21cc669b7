/*
 * Mixes the input picture with the picture of another layer by a factor, while both are moved,
 * turned, scaled, shaken, bent by a lens term and colour graded. update reads the parameters into
 * mValues; draw picks the two textures, builds the program if needed and sends what
 * computeUniforms derives. sideTransform gives each picture its own matrix, and curveWeight turns
 * the factor into the strength of a change. The parameters must be bound before update, and update
 * must run before draw for the frame's values to be used.
 */
#include "Render/Effects/TransitionKit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "Render/Core/MathUtils.h"
#include "Render/Core/TimeUnit.h"
#include "Render/Effects/EffectQuad.h"
#include "Render/Effects/PiDigits.h"
#include "Render/Effects/ReferencedLayer.h"
#include "Render/GL/GLShader.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/GL/QuadGeometry.h"
#include "Render/Graph/RenderEffectRegistrar.h"
#include "Render/Graph/RenderLayer.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Media/RenderSettings.h"

namespace KYVideoEngine::Core {
namespace {

const RenderEffectRegistrar<TransitionKit> registrar(TransitionKit::kMatchName);

// The parameters the effect reads; 4, 14, 15, 21, 22, 26 and 27 are not.
constexpr int kParameterIndices[] = {1,  2,  3,  5,  6,  7,  8,  9,  10, 11, 12, 13, 16,
                                     17, 18, 19, 20, 23, 24, 25, 28, 29, 30, 31, 32, 33};

// The last index from which six digits can be read inside the table.
constexpr int kLastDigitIndex = static_cast<int>(kPiDigitCount) - 6;

// A reference size of 0 would divide the anchor and the noise by zero.
constexpr float kSmallestReference = 1e-5f;

const RenderSettings* settingsOf(const RenderEffect& effect) {
    RenderManager* root = effect.rootManager();
    return root ? root->renderSettings() : nullptr;
}

float scaled(const RenderSettings* settings, float value) {
    return settings ? settings->scaleFloat(value) : value;
}

Vec2 scaled(const RenderSettings* settings, const Vec2& value) {
    return settings ? settings->scaleVec2(value) : value;
}

Vec2i scaled(const RenderSettings* settings, const Vec2i& value) {
    return settings ? settings->scaleSize(value) : value;
}

// 1 / s in double, kept away from 0 so that a full shrink stays finite.
float reciprocal(float s) {
    // The sign is kept and zero counts as positive: -0.5 gives -2, 0 gives 100000.
    const double magnitude = std::max(std::fabs(static_cast<double>(s)), 1e-5);
    return static_cast<float>((s < 0.0f ? -1.0 : 1.0) / magnitude);
}

const char* const kFragmentHead =
    "varying vec2 uv;\n"
    "uniform vec2 viewPort;\n"
    "uniform sampler2D previousTexture;\n"
    "uniform sampler2D nextTexture;\n"
    "uniform lowp float previousFlip;\n"
    "uniform lowp float nextFlip;\n"
    "uniform float factor;\n"
    "uniform float lensDistortion0;\n"
    "uniform float lensDistortion1;\n"
    "uniform float chromaticAberration;\n"
    "uniform float tint;\n"
    "uniform float hueAdjust;\n"
    "uniform float saturation;\n"
    "uniform float brightness;\n"
    "uniform float contrast;\n"
    "uniform mat3 transform0;\n"
    "uniform mat3 transform1;\n"
    "uniform vec4 tintColor;\n"
    "uniform int layerMode;\n"
    "vec4 fetch(sampler2D tex, vec2 c, float flip) {\n"
    "    return texture2D(tex, vec2(c.x, c.y * sign(flip) + step(flip, 0.0)));\n"
    "}\n";

// Used for layer mode 0. Both floors are 0 for coordinates from 0 up to but not including 1;
// anything outside the picture gives transparent black.
const char* const kUntiled =
    "vec2 uvMode(vec2 c, int type) {\n"
    "    return c;\n"
    "}\n"
    "vec4 fetchSide(sampler2D tex, vec2 c, float flip) {\n"
    "    if (abs(floor(c.x)) + abs(floor(c.y)) <= 0.0001) return fetch(tex, c, flip);\n"
    "    return vec4(0.0);\n"
    "}\n";

// Used for the other layer modes. Mode 1 repeats the picture, since mod(grid, 1) is 0; mode 2
// mirrors the odd tiles. With c.x at 1.25, mode 1 reads 0.25 and mode 2 reads 0.75.
const char* const kTiled =
    "vec2 uvMode(vec2 c, int type) {\n"
    "    vec2 grid = floor(c);\n"
    "    vec2 f = abs(fract(c));\n"
    "    return mix(f, 1.0 - f, mod(grid, float(type)));\n"
    "}\n"
    "vec4 fetchSide(sampler2D tex, vec2 c, float flip) {\n"
    "    return fetch(tex, c, flip);\n"
    "}\n";

// lens scales the distance from the centre by 1 + r2 * k: at the corner (1, 1) r2 is 0.5, so k =
// -0.5 reads from 0.875. Red and blue use a k shifted by the aberration, green and alpha the plain
// one. The order of steps in processColor matters, and the luminance it desaturates towards is the
// one from before the tint. main counts y downwards for the matrices, and pictureCoords turns the
// result back to y upwards.
const char* const kFragmentBody =
    "vec2 lens(vec2 c, float k) {\n"
    "    vec2 t = c - 0.5;\n"
    "    float r2 = t.x * t.x + t.y * t.y;\n"
    "    return (1.0 + r2 * k) * t + 0.5;\n"
    "}\n"
    "vec4 sampleSide(sampler2D tex, vec2 c, float flip, float strength) {\n"
    "    vec4 middle = fetchSide(tex, uvMode(lens(c, strength), layerMode), flip);\n"
    "    float red = fetchSide(tex, uvMode(lens(c, strength + chromaticAberration), layerMode), flip).r;\n"
    "    float blue = fetchSide(tex, uvMode(lens(c, strength - chromaticAberration), layerMode), flip).b;\n"
    "    return vec4(red, middle.g, blue, middle.a);\n"
    "}\n"
    "vec4 processColor(vec4 c) {\n"
    "    float luminance = dot(c.rgb, vec3(0.2125, 0.7154, 0.0721));\n"
    "    c.rgb = mix(c.rgb, tintColor.rgb * luminance, tint);\n"
    "    float Y = dot(c, vec4(0.299, 0.587, 0.114, 0.0));\n"
    "    float I = dot(c, vec4(0.595716, -0.274453, -0.321263, 0.0));\n"
    "    float Q = dot(c, vec4(0.211456, -0.522591, 0.31135, 0.0));\n"
    "    float hue = atan(Q, I) - hueAdjust;\n"
    "    float chroma = sqrt(I * I + Q * Q);\n"
    "    I = chroma * cos(hue);\n"
    "    Q = chroma * sin(hue);\n"
    "    c.rgb = vec3(Y + 0.9563 * I + 0.6210 * Q, Y - 0.2721 * I - 0.6474 * Q, Y - 1.1070 * I + 1.7046 * "
    "Q);\n"
    "    c.rgb = mix(vec3(luminance), c.rgb, saturation);\n"
    "    c.rgb += brightness;\n"
    "    c.rgb = (c.rgb - 0.5) * contrast + 0.5;\n"
    "    return c;\n"
    "}\n"
    "vec2 pictureCoords(mat3 m, vec2 pos) {\n"
    "    vec3 p = m * vec3(pos, 1.0);\n"
    "    return vec2(p.x / viewPort.x, 1.0 - p.y / viewPort.y);\n"
    "}\n"
    "void main() {\n"
    "    vec2 pos = vec2(gl_FragCoord.x, viewPort.y - gl_FragCoord.y);\n"
    "    vec2 uv0 = pictureCoords(transform0, pos);\n"
    "    vec2 uv1 = pictureCoords(transform1, pos);\n"
    "    vec4 start = processColor(sampleSide(previousTexture, uv0, previousFlip, lensDistortion0));\n"
    "    vec4 end = processColor(sampleSide(nextTexture, uv1, nextFlip, lensDistortion1));\n"
    "    gl_FragColor = mix(start, end, factor);\n"
    "}\n";

}  // namespace

TransitionKit::TransitionKit(RenderLayer* owner) : GeneralEffectBase(owner) {}

// The pointers in mParams are looked up again in this object, so they are not carried over from
// the other effect.
TransitionKit::TransitionKit(const TransitionKit& other) : GeneralEffectBase(other) {
    bindParameters();
}

TransitionKit::~TransitionKit() = default;

void TransitionKit::load(const rapidjson::Value& definition, Config* config) {
    GeneralEffectBase::load(definition, config);
    bindParameters();
}

void TransitionKit::bindParameters() {
    mParams.fill(nullptr);
    for (int index : kParameterIndices) mParams[static_cast<size_t>(index)] = parameter(index);
}

// Falls back to the owner's base size when the original size is zero. Each side is held above zero
// because update divides by the result.
Vec2 TransitionKit::referenceSize() const {
    Vec2i size = originalSize();
    if (size.isZero() && owner()) size = owner()->bounds().mBaseSize;
    return Vec2(std::max(static_cast<float>(size.x()), kSmallestReference),
                std::max(static_cast<float>(size.y()), kSmallestReference));
}

void TransitionKit::update(const TimeUnit& time) {
    const int64_t f = time.frame();
    Values& v = mValues;
    updateString(param(1), f, v.nextLayerKey);
    // The layer mode chooses which functions are compiled in, so a change needs a new program at
    // the next draw.
    if (updateInt(param(2), f, v.layerMode, true)) mProgramStale = true;
    updateFloat(param(3), f, v.factor, true);
    const Vec2 reference = referenceSize();
    updateVec2(param(5), f, v.anchor);
    // Kept as a fraction of the reference size, 960 on a width of 1920 being 0.5; sideTransform
    // multiplies it by the owner's base size.
    v.anchor = v.anchor / reference;
    updateFloat(param(6), f, v.offsetX, true);
    updateFloat(param(7), f, v.offsetY, true);
    updateInt(param(8), f, v.positionCurve, true);
    updateFloat(param(9), f, v.scaleDeltaX, true);
    updateFloat(param(10), f, v.scaleDeltaY, true);
    updateInt(param(11), f, v.scaleCurve, true);
    updateFloat(param(12), f, v.rotation, false);
    updateInt(param(13), f, v.rotationCurve, true);
    updateFloat(param(16), f, v.positionNoise, false);
    v.positionNoise /= reference.x();
    updateFloat(param(17), f, v.rotationNoise, false);
    updateFloat(param(18), f, v.scaleNoise, true);
    updateFloat(param(19), f, v.noiseFrequency, false);
    updateBool(param(20), f, v.sameNoise);
    updateFloat(param(23), f, v.lensDistortion, true);
    updateFloat(param(24), f, v.chromaticAberration, true);
    updateInt(param(25), f, v.lensCurve, true);
    updateColor(param(28), f, v.tintColor);
    updateFloat(param(29), f, v.tint, true);
    updateFloat(param(30), f, v.hueAdjust, true);
    updateFloat(param(31), f, v.saturation, true);
    updateFloat(param(32), f, v.brightness, true);
    updateFloat(param(33), f, v.contrast, true);
    RenderEffect::update(time);
}

// Reads the key at the requested time into a local, so it does not depend on update or disturb
// mValues. A key that names the owner itself requests nothing.
void TransitionKit::collectSourceFrames(const TimeUnit& time, FrameRequestMap& requests) {
    std::string key;
    updateString(param(1), time.frame(), key);
    RenderLayer* layer = layerByName(key, time);
    if (!layer || !owner() || owner()->hasUuid(key)) return;
    ReferencedLayer::collectSourceFrames(layer, owner(), time, requests);
}

// Curve 0 rises from 0 to 1 at the middle and falls back to 0, so a change weighted by it is gone
// at both ends; other curves follow x. For x = 0.25, curve 0 gives 0.5 and the others 0.25.
float TransitionKit::curveWeight(float x, int32_t curve) {
    if (curve != 0) return x;
    return static_cast<float>(1.0 - std::fabs(1.0 - 2.0 * static_cast<double>(x)));
}

// Repeatable noise: the same k, n and i give the same value. Six digits from the table make a
// number below 1000000, which is mapped to the range from -1 up to 1 and multiplied by the
// amplitude: 250000 becomes 0.25, then -0.5.
void TransitionKit::digitNoise(int32_t k, float* out, int n, float amplitude) {
    for (int i = 0; i < n; ++i) {
        // Unsigned arithmetic wraps, so a negative or large k causes no signed overflow.
        const uint32_t seed = static_cast<uint32_t>(k) * static_cast<uint32_t>(n) + static_cast<uint32_t>(i);
        float v = std::sin(static_cast<float>(seed) * degToRadFactor());
        v = static_cast<float>(static_cast<double>(v) * 10000.0);
        int index = static_cast<int>(v);
        // A negative sine would index before the table, and the six reads below must also end
        // inside it.
        if (index < 0 || index > kLastDigitIndex) index = 0;
        float digits = 0.0f;
        float place = 100000.0f;
        for (int j = 0; j < 6; ++j) {
            digits += static_cast<float>(kPiDigits[index + j] - '0') * place;
            place /= 10.0f;
        }
        const float value = static_cast<float>((static_cast<double>(digits) / 1000000.0 - 0.5) * 2.0);
        out[i] = value * amplitude;
    }
}

// Interpolates linearly between the noise of the two whole steps around seconds * rate. With t =
// 2.25 the result is 0.75 of step 2 plus 0.25 of step 3.
void TransitionKit::smoothNoise(float seconds, float* out, int n, float amplitude, float rate) {
    float t = seconds * rate;
    // The lattice step must fit an int32 (and a non-finite product has none).
    constexpr float kLimit = 2.0e9f;
    if (!std::isfinite(t)) t = 0.0f;
    t = std::clamp(t, -kLimit, kLimit);
    // floor and not truncation, so the fraction is not negative before time 0: -0.25 gives k = -1
    // and fraction 0.75. The clamp above leaves room for k + 1 too.
    const auto k = static_cast<int32_t>(std::floor(t));
    const float fraction = t - static_cast<float>(k);
    if (std::fabs(fraction) <= 1e-6f) {
        digitNoise(k, out, n, amplitude);
        return;
    }
    std::vector<float> a(static_cast<size_t>(std::max(n, 0)));
    std::vector<float> b(a.size());
    digitNoise(k, a.data(), n, amplitude);
    digitNoise(k + 1, b.data(), n, amplitude);
    for (int i = 0; i < n; ++i) out[i] = lerp(a[static_cast<size_t>(i)], b[static_cast<size_t>(i)], fraction);
}

// Maps view pixels to picture pixels for one side, 1 for the previous picture and -1 for the next.
// Each change is interpolated from rest to its full amount plus noise by its own curve weight, so
// at weight 0 the noise has no effect.
Affine TransitionKit::sideTransform(const TimeUnit& time, int side, const Vec2& viewSize) const {
    const Values& v = mValues;
    const RenderSettings* settings = settingsOf(*this);
    const float wP = curveWeight(v.factor, v.positionCurve);
    const float wS = curveWeight(v.factor, v.scaleCurve);
    const float wR = curveWeight(v.factor, v.rotationCurve);
    const float rP = v.noiseFrequency * wP;
    const float rS = v.noiseFrequency * wS;
    const float rR = v.noiseFrequency * wR;
    const LayerBounds bounds = owner() ? owner()->bounds() : LayerBounds();
    const float aP = scaled(settings, v.positionNoise * static_cast<float>(bounds.mSize.x()));
    const auto seconds = static_cast<float>(time.seconds());

    float noiseP[2] = {};
    float noiseS[2] = {};
    if (v.sameNoise) {
        smoothNoise(seconds, noiseP, 1, aP, rP);
        smoothNoise(seconds, noiseS, 1, v.scaleNoise, rS);
        noiseP[1] = noiseP[0];
        noiseS[1] = noiseS[0];
    } else {
        smoothNoise(seconds, noiseP, 2, aP, rP);
        smoothNoise(seconds, noiseS, 2, v.scaleNoise, rS);
    }
    float noiseR = 0.0f;
    smoothNoise(seconds, &noiseR, 1, v.rotationNoise, rR);

    const Vec2 P(v.offsetX * viewSize.x(), v.offsetY * viewSize.y());
    const Vec2 S(1.0f + v.scaleDeltaX, 1.0f + v.scaleDeltaY);
    const float R = v.rotation;
    const Vec2 anchor = scaled(settings, v.anchor * bounds.mBaseSize.toVec2() + bounds.mOrigin);

    const Vec2 offset(lerp(0.0f, P.x() + noiseP[0], wP), lerp(0.0f, P.y() + noiseP[1], wP));
    Vec2 scale(lerp(1.0f, S.x() + noiseS[0], wS), lerp(1.0f, S.y() + noiseS[1], wS));
    float angle = lerp(0.0f, R + noiseR, wR);
    Vec2 position = viewSize * 0.5f + offset;
    // With a non-zero position curve the next picture starts a full offset back and arrives at
    // rest. With offsetX 1, a view 1920 wide, factor 0.25 and no noise, the previous picture is
    // shifted by 480 and the next by 480 - 1920 = -1440, one view apart.
    if (side < 0 && v.positionCurve != 0) {
        position = position - P;
        scale = scale * Vec2(reciprocal(S.x()), reciprocal(S.y()));
        angle -= R;
    }
    Affine transform(true);
    transform.setTransform(anchor, position, scale, angle);
    // setTransform places the picture in the view; the shader needs the reverse, the picture point
    // under an output pixel, hence the inverse.
    return transform.inverted();
}

Vec2i TransitionKit::viewSize() const {
    const RenderSettings* settings = settingsOf(*this);
    Vec2i size;
    if (hasOwnSize()) {
        size = scaled(settings, Vec2i(width(false), height(false)));
    } else if (owner()) {
        size = scaled(settings, owner()->bounds().mSize);
    }
    // The last resort when the effect's own size or the owner's bounds come out as zero.
    if (size.isZero() && owner()) size.set(owner()->width(true), owner()->height(true));
    return size;
}

TransitionKit::Uniforms TransitionKit::computeUniforms(const TimeUnit& time, const Vec2& viewSize) const {
    const Values& v = mValues;
    Uniforms u;
    u.viewPort = viewSize;
    u.layerMode = v.layerMode;
    u.factor = v.factor;
    const float wL = curveWeight(v.factor, v.lensCurve);
    u.lensDistortion0 = -v.lensDistortion * wL;
    // For a non-zero curve the next picture begins at the full distortion and eases to 0, while
    // the previous one bends the other way: 0.5 at factor 0.25 gives -0.125 and 0.375.
    u.lensDistortion1 = v.lensCurve == 0 ? -v.lensDistortion * wL : v.lensDistortion - v.lensDistortion * wL;
    u.chromaticAberration = v.chromaticAberration * wL;
    u.transform0 = sideTransform(time, 1, viewSize);
    u.transform1 = sideTransform(time, -1, viewSize);
    // Grading uses curve 0 whatever the other curves are, so it is neutral at factor 0 and 1.
    // Saturation and contrast are neutral at 1, hence the added 1: a saturation of -0.5 at factor
    // 0.25 gives 0.75.
    const float wC = curveWeight(v.factor, 0);
    u.tintColor = v.tintColor;
    u.tint = v.tint * wC;
    // The parameter counts full turns, so 0.25 at full weight is a quarter turn in radians.
    u.hueAdjust = v.hueAdjust * wC * twoPi();
    u.saturation = v.saturation * wC + 1.0f;
    u.brightness = v.brightness * wC;
    u.contrast = v.contrast * wC + 1.0f;
    return u;
}

std::string TransitionKit::vertexSource() {
    return "attribute vec2 position;\n"
           "attribute vec2 input_uv;\n"
           "varying vec2 uv;\n"
           "void main() {\n"
           "    gl_Position = vec4(position, 0.0, 1.0);\n"
           "    uv = input_uv;\n"
           "}\n";
}

// The middle piece must come before the body, which calls its uvMode and fetchSide. The mode
// number itself reaches uvMode as the layerMode uniform.
std::string TransitionKit::fragmentSource(int32_t layerMode) {
    return std::string(kFragmentHead) + (layerMode == 0 ? kUntiled : kTiled) + kFragmentBody;
}

void TransitionKit::draw(GLTexture input, const TimeUnit& time) {
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl) return;
    if (mQuad.name() == 0) {
        mQuad.upload(GL_ARRAY_BUFFER, kFullScreenQuad, sizeof(kFullScreenQuad), GL_STATIC_DRAW);
        gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
    const GLTexture blank = ReferencedLayer::blankTexture(owner());
    // No picture on either side is a transparent one.
    const GLTexture previous = input.id() != 0 ? input : blank;
    GLTexture next = blank;
    // With a size of its own the effect looks for no second layer, and the blank texture serves as
    // the next picture.
    if (!hasOwnSize()) {
        if (RenderLayer* layer = layerByName(mValues.nextLayerKey, time)) {
            next = ReferencedLayer::sourcePicture(layer, owner(), input, time);
        }
    }
    if (next.id() == 0) next = blank;
    const Vec2 view = viewSize().toVec2();

    if (!mShader || mProgramStale) {
        mShader = std::make_unique<GLShader>(vertexSource(), fragmentSource(mValues.layerMode));
        mShader->bindAttribute("position", 0);
        mShader->bindAttribute("input_uv", 1);
        mProgramStale = false;
    }
    GLShader& shader = *mShader;
    // The pass replaces the whole target: whatever blending an earlier pass
    // left on must not mix it with the cleared output.
    gl->glDisable(GL_BLEND);
    shader.use();
    const Uniforms u = computeUniforms(time, view);
    shader.setTexture("previousTexture", GL_TEXTURE_2D, previous.id(), 0);
    shader.setUniform1f("previousFlip", flipOf(previous));
    shader.setTexture("nextTexture", GL_TEXTURE_2D, next.id(), 1);
    shader.setUniform1f("nextFlip", flipOf(next));
    shader.setUniform1i("layerMode", u.layerMode);
    shader.setUniformVec2("viewPort", u.viewPort);
    shader.setUniform1f("factor", u.factor);
    shader.setUniform1f("lensDistortion0", u.lensDistortion0);
    shader.setUniform1f("lensDistortion1", u.lensDistortion1);
    shader.setUniform1f("chromaticAberration", u.chromaticAberration);
    shader.setUniformAffineArray("transform0", &u.transform0, 1);
    shader.setUniformAffineArray("transform1", &u.transform1, 1);
    shader.setUniformColor("tintColor", u.tintColor);
    shader.setUniform1f("tint", u.tint);
    shader.setUniform1f("hueAdjust", u.hueAdjust);
    shader.setUniform1f("saturation", u.saturation);
    shader.setUniform1f("brightness", u.brightness);
    shader.setUniform1f("contrast", u.contrast);
    drawQuad(shader, mQuad.name(), GL_TRIANGLE_FAN);
    // Unit 1 was used for the next picture; later code that binds a texture without choosing a
    // unit would otherwise change that one.
    gl->glActiveTexture(GL_TEXTURE0);
}

}  // namespace KYVideoEngine::Core
