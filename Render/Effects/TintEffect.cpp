/*
 * Tints a layer in one shader pass. load turns the definition's numbers into a track of records,
 * update looks up the record of the current frame into mData, and setUniforms hands it to the
 * shader, so a draw shows the colours of the last update before it.
 */
#include "Render/Effects/TintEffect.h"

#include "Render/Core/TimeUnit.h"
#include "Render/Effects/EffectDataJson.h"
#include "Render/GL/GLShader.h"
#include "Render/Graph/RenderEffectRegistrar.h"

namespace KYVideoEngine::Core {
namespace {

// With the default colours and factor 0.5, pure green has luminance 0.7154 and becomes (0.3577,
// 0.8577, 0.3577).
const char* const kFragment =
    "varying vec2 textureCoords;\n"
    "uniform sampler2D texture;\n"
    "uniform vec4 black;\n"
    "uniform vec4 white;\n"
    "uniform float factor;\n"
    "const vec3 kLuminance = vec3(0.2125, 0.7154, 0.0721);\n"
    "void main() {\n"
    "    vec4 c = texture2D(texture, textureCoords);\n"
    "    float luminance = dot(c.rgb, kLuminance);\n"
    "    vec3 tint = mix(black.rgb, white.rgb, luminance);\n"
    "    gl_FragColor = vec4(mix(c.rgb, tint, factor), c.a);\n"
    "}\n";

const RenderEffectRegistrar<TintEffect> registrar(TintEffect::kMatchName);

}  // namespace

TintEffect::TintEffect(RenderLayer* owner) : OnePassEffect(owner, kFragment) {}

TintEffect::TintEffect(const TintEffect& other) = default;

TintEffect::~TintEffect() = default;

void TintEffect::update(const TimeUnit& time) {
    mDataTrack.lookup(time.frame(), mData);
    RenderEffect::update(time);
}

void TintEffect::load(const rapidjson::Value& entry, Config* config) {
    // Each record is nine floats in a fixed order: 0 to 3 the black colour, 4 to 7 the white
    // colour, 8 the factor.
    EffectDataJson(entry, config).forEachValueSet(9, 9, [this](const float* v, size_t) {
        DataPack pack;
        pack.black.set(v[0], v[1], v[2], v[3]);
        pack.white.set(v[4], v[5], v[6], v[7]);
        pack.factor = v[8];
        mDataTrack.append(pack);
    });
}

bool TintEffect::isAnimated() const {
    return mDataTrack.isAnimated();
}

std::string TintEffect::matchName() const {
    return kMatchName;
}

void TintEffect::setUniforms(GLShader& shader, GLTexture /*input*/) {
    shader.setUniformColor("black", mData.black);
    shader.setUniformColor("white", mData.white);
    shader.setUniform1f("factor", mData.factor);
}

}  // namespace KYVideoEngine::Core
