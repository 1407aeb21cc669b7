/*
 * Shifts each colour channel towards white or black by its own amount, then scales the saturation
 * of the result, all in one fragment pass. load fills two tracks side by side, update copies the
 * frame's entries into plain members, and setUniforms hands those members to the shader.
 */
#include "Render/Effects/ColorChannelAdjustment.h"

#include "Render/Core/TimeUnit.h"
#include "Render/Effects/EffectDataJson.h"
#include "Render/GL/GLShader.h"
#include "Render/Graph/RenderEffectRegistrar.h"

namespace KYVideoEngine::Core {
namespace {

// An amount of 0.5 takes a channel of 0.4 to 0.4 + 0.6 * 0.5 = 0.7, and -0.5 takes it to 0.2. An
// amount of 0 selects the upward mix with weight 0, which changes nothing.
const char* const kFragment =
    "varying vec2 textureCoords;\n"
    "uniform sampler2D texture;\n"
    "uniform vec3 channel;\n"
    "uniform float saturation;\n"
    "const vec3 kLuminance = vec3(0.2125, 0.7154, 0.0721);\n"
    "void main() {\n"
    "    vec4 c = texture2D(texture, textureCoords);\n"
    "    vec3 amount = abs(channel);\n"
    "    vec3 up = mix(c.rgb, vec3(1.0), amount);\n"
    "    vec3 down = mix(c.rgb, vec3(0.0), amount);\n"
    "    vec3 rgb = mix(down, up, step(0.0, channel));\n"
    "    float luminance = dot(rgb, kLuminance);\n"
    "    gl_FragColor = vec4(mix(vec3(luminance), rgb, saturation), c.a);\n"
    "}\n";

const RenderEffectRegistrar<ColorChannelAdjustment> registrar(ColorChannelAdjustment::kMatchName);

}  // namespace

ColorChannelAdjustment::ColorChannelAdjustment(RenderLayer* owner) : OnePassEffect(owner, kFragment) {}

ColorChannelAdjustment::ColorChannelAdjustment(const ColorChannelAdjustment& other) = default;

ColorChannelAdjustment::~ColorChannelAdjustment() = default;

void ColorChannelAdjustment::update(const TimeUnit& time) {
    mChannelTrack.lookup(time.frame(), mChannel);
    mSaturationTrack.lookup(time.frame(), mSaturation);
    RenderEffect::update(time);
}

void ColorChannelAdjustment::load(const rapidjson::Value& entry, Config* config) {
    // Every set appends once to both tracks, so a frame number picks a channel and a saturation
    // from the same set.
    EffectDataJson(entry, config).forEachValueSet(4, 4, [this](const float* v, size_t) {
        mChannelTrack.append(Vec3(v[0], v[1], v[2]));
        mSaturationTrack.append(v[3]);
    });
}

bool ColorChannelAdjustment::isAnimated() const {
    return mChannelTrack.isAnimated() || mSaturationTrack.isAnimated();
}

std::string ColorChannelAdjustment::matchName() const {
    return kMatchName;
}

void ColorChannelAdjustment::setUniforms(GLShader& shader, GLTexture /*input*/) {
    shader.setUniformVec3("channel", mChannel);
    shader.setUniform1f("saturation", mSaturation);
}

}  // namespace KYVideoEngine::Core
