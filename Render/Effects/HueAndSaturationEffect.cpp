/*
 * Rotates the hue and scales the saturation of a picture in one pass. Loading appends each data
 * pair to two parallel tracks, update looks both up at the current frame, and setUniforms hands
 * the resulting fields to the shader.
 */
#include "Render/Effects/HueAndSaturationEffect.h"

#include <cmath>

#include "Render/Core/MathUtils.h"
#include "Render/Core/TimeUnit.h"
#include "Render/Effects/EffectDataJson.h"
#include "Render/GL/GLShader.h"
#include "Render/Graph/RenderEffectRegistrar.h"

namespace KYVideoEngine::Core {
namespace {

// The fourth weight of the three RGB-to-YIQ vectors is 0, so alpha takes no part in the dot
// products. Rotation changes only the angle of (I, Q); its length, the chroma, and Y are kept.
const char* const kFragment =
    "varying vec2 textureCoords;\n"
    "uniform sampler2D texture;\n"
    "uniform float hueAdjust;\n"
    "uniform float saturation;\n"
    "const vec4 kRgbToY = vec4(0.299, 0.587, 0.114, 0.0);\n"
    "const vec4 kRgbToI = vec4(0.595716, -0.274453, -0.321263, 0.0);\n"
    "const vec4 kRgbToQ = vec4(0.211456, -0.522591, 0.31135, 0.0);\n"
    "const vec3 kYiqToR = vec3(1.0, 0.9563, 0.6210);\n"
    "const vec3 kYiqToG = vec3(1.0, -0.2721, -0.6474);\n"
    "const vec3 kYiqToB = vec3(1.0, -1.1070, 1.7046);\n"
    "const vec3 kLuminance = vec3(0.2125, 0.7154, 0.0721);\n"
    "void main() {\n"
    "    vec4 c = texture2D(texture, textureCoords);\n"
    "    float Y = dot(c, kRgbToY);\n"
    "    float I = dot(c, kRgbToI);\n"
    "    float Q = dot(c, kRgbToQ);\n"
    "    float hue = atan(Q, I) - hueAdjust;\n"
    "    float chroma = sqrt(I * I + Q * Q);\n"
    "    Q = chroma * sin(hue);\n"
    "    I = chroma * cos(hue);\n"
    "    vec3 yiq = vec3(Y, I, Q);\n"
    "    vec3 rgb = vec3(dot(yiq, kYiqToR), dot(yiq, kYiqToG), dot(yiq, kYiqToB));\n"
    "    float luminance = dot(rgb, kLuminance);\n"
    "    gl_FragColor = vec4(mix(vec3(luminance), rgb, saturation), c.a);\n"
    "}\n";

const RenderEffectRegistrar<HueAndSaturationEffect> registrar(HueAndSaturationEffect::kMatchName);

}  // namespace

HueAndSaturationEffect::HueAndSaturationEffect(RenderLayer* owner) : OnePassEffect(owner, kFragment) {}

// A memberwise copy is enough here: the tracks and the current hue and saturation are held by
// value, with no pointers to look up again.
HueAndSaturationEffect::HueAndSaturationEffect(const HueAndSaturationEffect& other) = default;

HueAndSaturationEffect::~HueAndSaturationEffect() = default;

float HueAndSaturationEffect::hueAdjust(float degrees) {
    // 725 degrees leaves 5, about 0.087 radians, and -370 leaves -10. Whole turns do not change
    // the colour, and dropping them keeps a steadily growing hue from losing precision in the
    // shader's sine and cosine.
    return std::fmod(degrees, 360.0f) * degToRadFactor();
}

void HueAndSaturationEffect::update(const TimeUnit& time) {
    mHueTrack.lookup(time.frame(), mHue);
    mSaturationTrack.lookup(time.frame(), mSaturation);
    RenderEffect::update(time);
}

void HueAndSaturationEffect::load(const rapidjson::Value& entry, Config* config) {
    // Each pair adds one value to both tracks, so hue and saturation stay aligned by index.
    EffectDataJson(entry, config).forEachValueSet(2, 2, [this](const float* v, size_t) {
        mHueTrack.append(v[0]);
        mSaturationTrack.append(v[1]);
    });
}

bool HueAndSaturationEffect::isAnimated() const {
    return mHueTrack.isAnimated() || mSaturationTrack.isAnimated();
}

std::string HueAndSaturationEffect::matchName() const {
    return kMatchName;
}

void HueAndSaturationEffect::setUniforms(GLShader& shader, GLTexture /*input*/) {
    shader.setUniform1f("hueAdjust", hueAdjust(mHue));
    // Saturation 0 gives the plain grey, 1 leaves the rotated colour as it is, and values above 1
    // push it away from the grey: a channel of 0.4 over a grey of 0.5 becomes 0.3 at 2.
    shader.setUniform1f("saturation", mSaturation);
}

}  // namespace KYVideoEngine::Core
