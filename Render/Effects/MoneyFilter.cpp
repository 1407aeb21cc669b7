/*
 * Draws banknote-style line engraving in one fragment pass over the input picture. load reads the
 * definition through the base class and looks up the parameter table, update turns that table into
 * plain values for the current frame, and setUniforms passes those values to the shader at the
 * preview's scale. The shader posterises each pixel, takes its luminance and lays six line layers
 * over the paper in a fixed order, a later layer covering the earlier ones where its lines fall.
 * update has to run before a draw, because setUniforms reads mValues and never the parameters
 * themselves.
 */
#include "Render/Effects/MoneyFilter.h"

#include <cmath>

#include "Render/Core/TimeUnit.h"
#include "Render/Effects/PreviewScale.h"
#include "Render/GL/GLShader.h"
#include "Render/Graph/RenderEffectRegistrar.h"

namespace KYVideoEngine::Core {
namespace {

const RenderEffectRegistrar<MoneyFilter> registrar(MoneyFilter::kMatchName);

// The six line layers (angle, luminance level, alpha level, thickness in
// pixels) 6 pixels apart; layer l covers the pixels whose posterised
// luminance is at most 1 - mix(1.01, its level, threshold).
const char* const kFragment =
    "varying vec2 uv;\n"
    "uniform sampler2D videoTexture;\n"
    "uniform vec2 viewPort;\n"
    "uniform float waveWidth;\n"
    "uniform float waveHeight;\n"
    "uniform float threshold;\n"
    "uniform vec4 bgColor;\n"
    "uniform float layerAlpha;\n"
    "uniform float bgAlpha;\n"
    "uniform vec2 origin;\n"
    "const float lineSpacing = 6.0;\n"
    "const vec3 W = vec3(0.2125, 0.7154, 0.0721);\n"
    "vec3 rgb2hsv(vec3 c) {\n"
    "    vec4 p = c.g < c.b ? vec4(c.b, c.g, -1.0, 2.0 / 3.0) : vec4(c.g, c.b, 0.0, -1.0 / 3.0);\n"
    "    vec4 q = c.r < p.x ? vec4(p.x, p.y, p.w, c.r) : vec4(c.r, p.y, p.z, p.x);\n"
    "    float d = q.x - min(q.w, q.y);\n"
    "    return vec3(abs(q.z + (q.w - q.y) / (6.0 * d + 1e-10)), d / (q.x + 1e-10), q.x);\n"
    "}\n"
    "vec3 hsv2rgb(vec3 c) {\n"
    "    return c.z * mix(vec3(1.0), clamp(abs(fract(c.x + vec3(1.0, 2.0 / 3.0, 1.0 / 3.0)) * 6.0 - 3.0) - "
    "1.0,\n"
    "                                      0.0, 1.0), c.y);\n"
    "}\n"
    "vec4 lineLayer(vec4 o, vec2 pos, float angle, float level, float alphaLevel, float thickness,\n"
    "               float luma, vec4 ink, vec4 paper) {\n"
    "    float ca = cos(angle);\n"
    "    float sa = sin(angle);\n"
    "    vec2 q = vec2(pos.x * ca - pos.y * sa, pos.x * sa + pos.y * ca);\n"
    "    float t = mod(q.y - sin(q.x / waveWidth) * waveHeight, lineSpacing) - thickness;\n"
    "    float wave = smoothstep(thickness / 2.0 - 0.5, thickness / 2.0 + 0.5, abs(t));\n"
    "    if (luma <= 1.0 - mix(1.01, level, threshold)) o = mix(mix(ink, paper, alphaLevel), o, wave);\n"
    "    return o;\n"
    "}\n"
    "void main() {\n"
    "    vec2 pos = uv * viewPort - origin;\n"
    "    vec4 c = texture2D(videoTexture, uv);\n"
    "    vec4 ink = mix(bgColor, vec4(c.rgb, 1.0), layerAlpha);\n"
    "    vec3 hsv = rgb2hsv(c.rgb);\n"
    "    hsv.y = floor(6.0 * hsv.y) / 6.0;\n"
    "    hsv.z = floor(6.0 * hsv.z) / 6.0;\n"
    "    float luma = dot(hsv2rgb(hsv), W);\n"
    "    vec4 paper = mix(vec4(ink.rgb, 0.0), vec4(1.0), bgAlpha);\n"
    "    vec4 o = paper;\n"
    "    o = lineLayer(o, pos, -0.78539816, 0.0, 0.9, 0.5, luma, ink, paper);\n"
    "    o = lineLayer(o, pos, 0.0, 0.3, 0.3, 1.0, luma, ink, paper);\n"
    "    o = lineLayer(o, pos, 0.0, 0.5, 0.3, 1.8, luma, ink, paper);\n"
    "    o = lineLayer(o, pos, 1.57079633, 0.6, 0.2, 3.0, luma, ink, paper);\n"
    "    o = lineLayer(o, pos, 1.57079633, 0.7, 0.0, 4.0, luma, ink, paper);\n"
    "    o = lineLayer(o, pos, 0.0, 0.8, 0.0, 5.0, luma, ink, paper);\n"
    "    gl_FragColor = vec4(o.rgb, o.a * c.a);\n"
    "}\n";

// Below this the wave's period has no meaning: the lines are drawn straight.
constexpr float kSmallestWaveWidth = 1e-5f;

}  // namespace

MoneyFilter::MoneyFilter(RenderLayer* owner) : GeneralOnePassEffect(owner, kFragment) {}

// The base copy brings the definition over, but mParameters starts out empty, so it has to be
// looked up again here; without this the copy's update would have no parameters to read.
MoneyFilter::MoneyFilter(const MoneyFilter& other) : GeneralOnePassEffect(other) {
    lookUpParameters(*this, mParameters);
}

MoneyFilter::~MoneyFilter() = default;

// The base class has to load first: the lookup works on the definition it has just taken in.
void MoneyFilter::load(const rapidjson::Value& definition, Config* config) {
    GeneralEffectBase::load(definition, config);
    lookUpParameters(*this, mParameters);
}

// Reads slots 1 to 7 of the table at this frame, matching the numbering in the class comment; slot
// 0 is not read. Only the threshold, a percentage, passes true as the last argument.
void MoneyFilter::update(const TimeUnit& time) {
    const int64_t f = time.frame();
    const auto& p = mParameters;
    Values& v = mValues;
    updateFloat(p[1], f, v.waveWidth, false);
    updateFloat(p[2], f, v.waveHeight, false);
    updateFloat(p[3], f, v.threshold, true);
    updateColor(p[4], f, v.lineColor);
    updateBool(p[5], f, v.pictureColors);
    updateVec2(p[6], f, v.origin);
    updateBool(p[7], f, v.hidePaper);
    RenderEffect::update(time);
}

void MoneyFilter::setUniforms(GLShader& shader, const Vec2& /*viewPort*/) {
    const PreviewScale scale(*this);
    const Values& v = mValues;
    const float width = scale.scaleFloat(v.waveWidth);
    // Tested after scaling, since the scaled width is what the shader divides by. The negated
    // comparison also sends a NaN width to the straight case. There the width becomes 1, a
    // harmless divisor, and the height 0, which removes the sine term.
    const bool straight = !(std::fabs(width) >= kSmallestWaveWidth);
    shader.setUniform1f("waveWidth", straight ? 1.0f : width);
    shader.setUniform1f("waveHeight", straight ? 0.0f : scale.scaleFloat(v.waveHeight));
    // At 0 every layer's limit is 1 - 1.01 = -0.01, which no luminance reaches, so only paper
    // shows. At 1 the layer of level 0 covers luminances up to 1 and the layer of level 0.8 those
    // up to 0.2, so dark areas collect more lines.
    shader.setUniform1f("threshold", v.threshold);
    shader.setUniformColor("bgColor", v.lineColor);
    shader.setUniform1f("layerAlpha", v.pictureColors ? 1.0f : 0.0f);
    // With 1 the paper is opaque white. With 0 it takes the ink's colour at alpha 0, so the
    // antialiased line edges fade out without a white fringe.
    shader.setUniform1f("bgAlpha", v.hidePaper ? 0.0f : 1.0f);
    shader.setUniformVec2("origin", v.origin);
}

}  // namespace KYVideoEngine::Core
