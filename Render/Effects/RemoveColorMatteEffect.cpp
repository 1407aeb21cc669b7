/*
 * Feeds one colour per frame to a single-pass shader that takes a background colour back out of
 * the pixels. load() fills the track, update() looks up the current frame's colour into a member,
 * and setUniforms() sends that member when the pass is drawn.
 */
#include "Render/Effects/RemoveColorMatteEffect.h"

#include "Render/Core/TimeUnit.h"
#include "Render/Effects/EffectDataJson.h"
#include "Render/GL/GLShader.h"
#include "Render/Graph/RenderEffectRegistrar.h"

namespace KYVideoEngine::Core {
namespace {

// Black at half alpha over a white matte arrives as 0.5, and (0.5 - 0.5 * 1.0) / 0.5 gives back
// 0.0. The matte's own alpha is sent with the colour but takes no part in the sum.
const char* const kFragment =
    "varying vec2 textureCoords;\n"
    "uniform sampler2D texture;\n"
    "uniform vec4 color;\n"
    "void main() {\n"
    "    vec4 c = texture2D(texture, textureCoords);\n"
    "    vec3 rgb = c.a > 0.0 ? (c.rgb - (1.0 - c.a) * color.rgb) / c.a : c.rgb;\n"
    "    gl_FragColor = vec4(rgb, c.a);\n"
    "}\n";

const RenderEffectRegistrar<RemoveColorMatteEffect> registrar(RemoveColorMatteEffect::kMatchName);

}  // namespace

RemoveColorMatteEffect::RemoveColorMatteEffect(RenderLayer* owner) : OnePassEffect(owner, kFragment) {}

RemoveColorMatteEffect::RemoveColorMatteEffect(const RemoveColorMatteEffect& other) = default;

RemoveColorMatteEffect::~RemoveColorMatteEffect() = default;

void RemoveColorMatteEffect::update(const TimeUnit& time) {
    mColorTrack.lookup(time.frame(), mColor);
    RenderEffect::update(time);
}

void RemoveColorMatteEffect::load(const rapidjson::Value& entry, Config* config) {
    EffectDataJson(entry, config).forEachValueSet(4, 4, [this](const float* v, size_t) {
        mColorTrack.append(Color(v[0], v[1], v[2], v[3]));
    });
}

bool RemoveColorMatteEffect::isAnimated() const {
    return mColorTrack.isAnimated();
}

std::string RemoveColorMatteEffect::matchName() const {
    return kMatchName;
}

void RemoveColorMatteEffect::setUniforms(GLShader& shader, GLTexture /*input*/) {
    shader.setUniformColor("color", mColor);
}

}  // namespace KYVideoEngine::Core
