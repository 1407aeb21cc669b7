/*
 * Scales colour around mid grey and adds a brightness in one fragment pass. The contrast and
 * brightness of a set are stored in separate tracks by load, picked for the frame by update, and
 * sent by setUniforms, which is where percent becomes a fraction.
 */
#include "Render/Effects/ContrastEffect.h"

#include "Render/Core/TimeUnit.h"
#include "Render/Effects/EffectDataJson.h"
#include "Render/GL/GLShader.h"
#include "Render/Graph/RenderEffectRegistrar.h"

namespace KYVideoEngine::Core {
namespace {

// With contrast 2 and a brightness uniform of 0.1, a channel of 0.6 becomes 0.1 * 2 + 0.5 + 0.1 =
// 0.8. Contrast 0 flattens every channel to 0.5 before the brightness is added.
const char* const kFragment =
    "varying vec2 textureCoords;\n"
    "uniform sampler2D texture;\n"
    "uniform float contrast;\n"
    "uniform float brightness;\n"
    "void main() {\n"
    "    vec4 c = texture2D(texture, textureCoords);\n"
    "    vec3 rgb = (c.rgb - 0.5) * contrast + 0.5;\n"
    "    gl_FragColor = vec4(rgb + brightness, c.a);\n"
    "}\n";

const RenderEffectRegistrar<ContrastEffect> registrar(ContrastEffect::kMatchName);

}  // namespace

ContrastEffect::ContrastEffect(RenderLayer* owner) : OnePassEffect(owner, kFragment) {}

ContrastEffect::ContrastEffect(const ContrastEffect& other) = default;

ContrastEffect::~ContrastEffect() = default;

void ContrastEffect::update(const TimeUnit& time) {
    mContrastTrack.lookup(time.frame(), mContrast);
    mBrightnessTrack.lookup(time.frame(), mBrightness);
    RenderEffect::update(time);
}

void ContrastEffect::load(const rapidjson::Value& entry, Config* config) {
    // Both tracks grow together, so one frame number finds the two halves of the same pair.
    EffectDataJson(entry, config).forEachValueSet(2, 2, [this](const float* v, size_t) {
        mContrastTrack.append(v[0]);
        mBrightnessTrack.append(v[1]);
    });
}

bool ContrastEffect::isAnimated() const {
    return mContrastTrack.isAnimated() || mBrightnessTrack.isAnimated();
}

std::string ContrastEffect::matchName() const {
    return kMatchName;
}

void ContrastEffect::setUniforms(GLShader& shader, GLTexture /*input*/) {
    shader.setUniform1f("contrast", mContrast);
    // The division in double precision, as the value has always been sent.
    shader.setUniform1f("brightness", static_cast<float>(static_cast<double>(mBrightness) / 100.0));
}

}  // namespace KYVideoEngine::Core
