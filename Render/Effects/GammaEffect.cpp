/*
 * Raises the colour channels to a per-frame exponent in one shader pass. load fills the track with
 * exponents, update picks the one for the current frame into mGamma, and setUniforms hands that
 * number to the program, so update has to run before the pass for a new frame's value to show.
 */
#include "Render/Effects/GammaEffect.h"

#include "Render/Core/TimeUnit.h"
#include "Render/Effects/EffectDataJson.h"
#include "Render/GL/GLShader.h"
#include "Render/Graph/RenderEffectRegistrar.h"

namespace KYVideoEngine::Core {
namespace {

const char* const kFragment =
    "varying vec2 textureCoords;\n"
    "uniform sampler2D texture;\n"
    "uniform float gamma;\n"
    "void main() {\n"
    "    vec4 c = texture2D(texture, textureCoords);\n"
    "    gl_FragColor = vec4(pow(c.rgb, vec3(gamma)), c.a);\n"
    "}\n";

const RenderEffectRegistrar<GammaEffect> registrar(GammaEffect::kMatchName);

}  // namespace

GammaEffect::GammaEffect(RenderLayer* owner) : OnePassEffect(owner, kFragment) {}

GammaEffect::GammaEffect(const GammaEffect& other) = default;

GammaEffect::~GammaEffect() = default;

void GammaEffect::update(const TimeUnit& time) {
    // The result is ignored: mGamma starts at 1, and pow(c, 1) leaves the colours as they are.
    mGammaTrack.lookup(time.frame(), mGamma);
    RenderEffect::update(time);
}

void GammaEffect::load(const rapidjson::Value& entry, Config* config) {
    EffectDataJson(entry, config).forEachNumber([this](float gamma) { mGammaTrack.append(gamma); });
}

bool GammaEffect::isAnimated() const {
    return mGammaTrack.isAnimated();
}

std::string GammaEffect::matchName() const {
    return kMatchName;
}

void GammaEffect::setUniforms(GLShader& shader, GLTexture /*input*/) {
    shader.setUniform1f("gamma", mGamma);
}

}  // namespace KYVideoEngine::Core
