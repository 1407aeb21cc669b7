/*
 * Remaps each colour channel through its own input range, gamma and output range in one shader
 * pass. The setters only write to five vectors, in which the component index is the channel, and
 * setUniforms hands all five to the program. New levels therefore need no new program.
 */
#include "Render/Effects/LevelAdjustment.h"

#include "Render/GL/GLShader.h"
#include "Render/Graph/RenderEffectRegistrar.h"

namespace KYVideoEngine::Core {
namespace {

// With minimum 0.2, middle 2, maximum 0.7 and outputs 0.2 to 0.6, a channel of 0.325 gives 0.125 /
// 0.5 = 0.25, then 0.25^(1/2) = 0.5, then 0.4. The difference is held at 0 or more before pow,
// which is undefined for a negative base.
const char* const kFragment =
    "varying vec2 textureCoords;\n"
    "uniform sampler2D texture;\n"
    "uniform vec3 levelMinimum;\n"
    "uniform vec3 levelMiddle;\n"
    "uniform vec3 levelMaximum;\n"
    "uniform vec3 minOutput;\n"
    "uniform vec3 maxOutput;\n"
    "void main() {\n"
    "    vec4 c = texture2D(texture, textureCoords);\n"
    "    vec3 range = max(levelMaximum - levelMinimum, 0.00001);\n"
    "    vec3 v = min(max(c.rgb - levelMinimum, 0.0) / range, 1.0);\n"
    "    v = pow(v, 1.0 / max(levelMiddle, 0.00001));\n"
    "    gl_FragColor = vec4(mix(minOutput, maxOutput, v), c.a);\n"
    "}\n";

const RenderEffectRegistrar<LevelAdjustment> registrar(LevelAdjustment::kMatchName);

}  // namespace

LevelAdjustment::LevelAdjustment(RenderLayer* owner) : OnePassEffect(owner, kFragment) {
    setLevels(0.0f, 1.0f, 1.0f);
}

LevelAdjustment::LevelAdjustment(const LevelAdjustment& other) = default;

LevelAdjustment::~LevelAdjustment() = default;

std::string LevelAdjustment::matchName() const {
    return kMatchName;
}

// The channel is not checked here; the callers below pass 0, 1 or 2.
void LevelAdjustment::setChannelLevels(int channel, float minimum, float middle, float maximum,
                                       float minOutput, float maxOutput) {
    mLevelMinimum.setComponent(channel, minimum);
    mLevelMiddle.setComponent(channel, middle);
    mLevelMaximum.setComponent(channel, maximum);
    mMinOutput.setComponent(channel, minOutput);
    mMaxOutput.setComponent(channel, maxOutput);
}

// Overwrites whatever the single-channel setters stored before, so shared levels have to be set
// first and exceptions after them.
void LevelAdjustment::setLevels(float minimum, float middle, float maximum, float minOutput,
                                float maxOutput) {
    for (int channel = 0; channel < 3; ++channel) {
        setChannelLevels(channel, minimum, middle, maximum, minOutput, maxOutput);
    }
}

// Leaving out the output arguments puts red's output range back to 0 and 1; it does not keep an
// earlier one. Green and blue behave alike.
void LevelAdjustment::setRedLevels(float minimum, float middle, float maximum, float minOutput,
                                   float maxOutput) {
    setChannelLevels(0, minimum, middle, maximum, minOutput, maxOutput);
}

void LevelAdjustment::setGreenLevels(float minimum, float middle, float maximum, float minOutput,
                                     float maxOutput) {
    setChannelLevels(1, minimum, middle, maximum, minOutput, maxOutput);
}

void LevelAdjustment::setBlueLevels(float minimum, float middle, float maximum, float minOutput,
                                    float maxOutput) {
    setChannelLevels(2, minimum, middle, maximum, minOutput, maxOutput);
}

// The names must match the vec3 uniforms declared in kFragment.
void LevelAdjustment::setUniforms(GLShader& shader, GLTexture /*input*/) {
    shader.setUniformVec3("levelMinimum", mLevelMinimum);
    shader.setUniformVec3("levelMiddle", mLevelMiddle);
    shader.setUniformVec3("levelMaximum", mLevelMaximum);
    shader.setUniformVec3("minOutput", mMinOutput);
    shader.setUniformVec3("maxOutput", mMaxOutput);
}

}  // namespace KYVideoEngine::Core
