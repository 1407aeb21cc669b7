/*
 * Draws a picture as a rotated dot grid, with the dot size taken from the picture's weight at each
 * dot's centre. Loading or copying fills a table of parameter pointers, update reads them at the
 * current frame into mValues, and setUniforms turns mValues into shader inputs at the preview
 * scale. The table must be looked up again whenever the parameter list is new, because update
 * reads only through it.
 */
#include "Render/Effects/HalfTone.h"

#include "Render/Core/JsonReader.h"
#include "Render/Core/MathUtils.h"
#include "Render/Core/TimeUnit.h"
#include "Render/Effects/PreviewScale.h"
#include "Render/GL/GLShader.h"
#include "Render/Graph/RenderEffectRegistrar.h"

namespace KYVideoEngine::Core {
namespace {

const RenderEffectRegistrar<HalfTone> registrar(HalfTone::kMatchName);

// Each pixel takes the smallest coverage of the dots of its own cell and
// the four neighbouring cells, so a dot that reaches over its cell stays
// whole.
const char* const kFragment =
    "varying vec2 uv;\n"
    "uniform sampler2D videoTexture;\n"
    "uniform vec2 viewPort;\n"
    "uniform float size;\n"
    "uniform float rotation;\n"
    "uniform vec2 origin;\n"
    "uniform vec4 foreground;\n"
    "uniform vec4 background;\n"
    "uniform float bgAlpha;\n"
    "uniform int affectType;\n"
    "uniform float affectRange;\n"
    "uniform float invertAffect;\n"
    "const vec3 W = vec3(0.2125, 0.7154, 0.0721);\n"
    "float weight(vec4 c) {\n"
    "    float value = dot(c.rgb, W) * c.a;\n"
    "    if (affectType == 1) value = c.r * c.a;\n"
    "    if (affectType == 2) value = c.g * c.a;\n"
    "    if (affectType == 3) value = c.b * c.a;\n"
    "    float w = mix(1.0 - value, value, invertAffect);\n"
    "    if (w < affectRange || w == 1.0) w = 0.0;\n"
    "    return w * (1.0 - affectRange);\n"
    "}\n"
    "float dotCoverage(vec2 pos, vec2 o, mat2 R, float radius) {\n"
    "    vec2 c = R * pos;\n"
    "    vec2 m = c - mod(c, size) + size / 2.0;\n"
    "    vec2 s = (m + o) * R;\n"
    "    float r = weight(texture2D(videoTexture, (s + origin) / viewPort)) * radius;\n"
    "    return r < 0.5 ? 1.0 : smoothstep(r - 0.5, r + 0.5, length(s - pos));\n"
    "}\n"
    "void main() {\n"
    "    vec2 pos = uv * viewPort - origin;\n"
    "    float radius = 0.6 * size;\n"
    "    mat2 R = mat2(cos(rotation), -sin(rotation), sin(rotation), cos(rotation));\n"
    "    float coverage = dotCoverage(pos, vec2(0.0), R, radius);\n"
    "    coverage = min(coverage, dotCoverage(pos, vec2(-size, 0.0), R, radius));\n"
    "    coverage = min(coverage, dotCoverage(pos, vec2(size, 0.0), R, radius));\n"
    "    coverage = min(coverage, dotCoverage(pos, vec2(0.0, -size), R, radius));\n"
    "    coverage = min(coverage, dotCoverage(pos, vec2(0.0, size), R, radius));\n"
    "    vec3 rgb = mix(foreground.rgb, mix(foreground.rgb, background.rgb, coverage), bgAlpha);\n"
    "    gl_FragColor = vec4(rgb, mix(1.0 - coverage, 1.0, bgAlpha));\n"
    "}\n";

}  // namespace

HalfTone::HalfTone(RenderLayer* owner) : GeneralOnePassEffect(owner, kFragment) {}

HalfTone::HalfTone(const HalfTone& other) : GeneralOnePassEffect(other) {
    // The base has just made new parameters for this object. Pointers taken over from the source
    // would dangle once the source is destroyed.
    lookUpParameters(*this, mParameters);
}

HalfTone::~HalfTone() = default;

void HalfTone::load(const rapidjson::Value& definition, Config* config) {
    GeneralEffectBase::load(definition, config);
    // The lookup has to follow the base load, which fills the list it searches; before that it
    // would miss this definition's parameters.
    lookUpParameters(*this, mParameters);
}

void HalfTone::update(const TimeUnit& time) {
    const int64_t f = time.frame();
    const auto& p = mParameters;
    Values& v = mValues;
    // A local copy receives the value, so a refused size never touches mValues. If 12 is held and
    // 0 arrives, updateFloat changes the local to 0 and answers true, the second test fails, and
    // 12 stays.
    float size = v.size;
    // A size of 0 or less is refused: the last positive one holds.
    if (updateFloat(p[1], f, size, false) && size > 0.0f) v.size = size;
    updateFloat(p[2], f, v.rotation, false);
    updateVec2(p[3], f, v.origin);
    updateColor(p[4], f, v.foreground);
    updateColor(p[5], f, v.background);
    updateBool(p[6], f, v.hideBackground);
    if (p[7]) {
        float affect = 0.0f;
        updateFloat(p[7], f, affect, false);
        // The list counts from 1 and the shader from 0: affect 3 (green) becomes 2, while 5
        // becomes 4, falls outside 0..3 and reads as 0, luminance.
        const int32_t type = truncateToInt32(affect - 1.0f);
        v.affectType = type >= 0 && type <= 3 ? type : 0;
    }
    // Read as percent, so 30 is stored as 0.3.
    updateFloat(p[8], f, v.affectRange, true);
    updateBool(p[9], f, v.invertAffect);
    RenderEffect::update(time);
}

void HalfTone::setUniforms(GLShader& shader, const Vec2& /*viewPort*/) {
    // Lengths in pixels, the cell size and the origin, are scaled to match viewPort, which the
    // base has already scaled. The rotation is an angle and is not.
    const PreviewScale scale(*this);
    const Values& v = mValues;
    const float size = scale.scaleFloat(v.size);
    // Without a positive size every dot is cut: the background only.
    const bool dots = size > 0.0f;
    // The shader divides by size inside mod, so 1 stands in for a size that is not positive; the
    // cut set through affectRange below keeps that grid from showing.
    shader.setUniform1f("size", dots ? size : 1.0f);
    shader.setUniform1f("rotation", v.rotation * degToRadFactor());
    shader.setUniformVec2("origin", scale.scaleVec2(v.origin));
    shader.setUniformColor("foreground", v.foreground);
    shader.setUniformColor("background", v.background);
    // At 0 the shader outputs the foreground colour everywhere and lets alpha carry the dots; at 1
    // the output is opaque and the dots are mixed over the background.
    shader.setUniform1f("bgAlpha", v.hideBackground ? 0.0f : 1.0f);
    shader.setUniform1i("affectType", v.affectType);
    // The shader wants a threshold, so the range is turned round. A range of 0.3 sends 0.7:
    // weights below 0.7 give no dot, and a weight of 0.8 is multiplied by 0.3 to 0.24. Sending 1
    // multiplies each weight by 0, which cuts all dots; the default range of 0 has the same
    // result.
    shader.setUniform1f("affectRange", dots ? 1.0f - v.affectRange : 1.0f);
    shader.setUniform1f("invertAffect", v.invertAffect ? 1.0f : 0.0f);
}

}  // namespace KYVideoEngine::Core
