/*
 * Recolours a picture by luminance in one shader pass, with colours and blend factor taken from
 * per-frame records. Loading unpacks each set of numbers into a record on the track, an update
 * copies the record for the frame into the current data, and the uniform step sends that to the
 * program. An update therefore has to precede the draw for loaded values to show.
 */
#include "Render/Effects/TritoneEffect.h"

#include "Render/Core/TimeUnit.h"
#include "Render/Effects/EffectDataJson.h"
#include "Render/GL/GLShader.h"
#include "Render/Graph/RenderEffectRegistrar.h"

namespace KYVideoEngine::Core {
namespace {

// Both halves are computed for each pixel and step picks one. At luminance 0.25, low is halfway
// from black to middle; high extrapolates with weight -0.5 but is dropped. At 0.5 both give the
// middle colour, so there is no seam.
const char* const kFragment =
    "varying vec2 textureCoords;\n"
    "uniform sampler2D texture;\n"
    "uniform vec4 black;\n"
    "uniform vec4 middleColor;\n"
    "uniform vec4 white;\n"
    "uniform float factor;\n"
    "const vec3 kLuminance = vec3(0.2125, 0.7154, 0.0721);\n"
    "void main() {\n"
    "    vec4 c = texture2D(texture, textureCoords);\n"
    "    float luminance = dot(c.rgb, kLuminance);\n"
    "    vec3 low = mix(black.rgb, middleColor.rgb, luminance / 0.5);\n"
    "    vec3 high = mix(middleColor.rgb, white.rgb, (luminance - 0.5) / 0.5);\n"
    "    vec3 tone = mix(low, high, step(0.5, luminance));\n"
    "    gl_FragColor = vec4(mix(tone, c.rgb, factor), c.a);\n"
    "}\n";

const RenderEffectRegistrar<TritoneEffect> registrar(TritoneEffect::kMatchName);

}  // namespace

TritoneEffect::TritoneEffect(RenderLayer* owner) : OnePassEffect(owner, kFragment) {}

TritoneEffect::TritoneEffect(const TritoneEffect& other) = default;

TritoneEffect::~TritoneEffect() = default;

void TritoneEffect::update(const TimeUnit& time) {
    // With an empty track mData keeps its defaults, whose factor of 1 returns the input unchanged.
    mDataTrack.lookup(time.frame(), mData);
    RenderEffect::update(time);
}

void TritoneEffect::load(const rapidjson::Value& entry, Config* config) {
    // The indices run to v[12], so the count of 13 and this unpacking must change together.
    EffectDataJson(entry, config).forEachValueSet(13, 13, [this](const float* v, size_t) {
        DataPack pack;
        pack.black.set(v[0], v[1], v[2], v[3]);
        pack.middleColor.set(v[4], v[5], v[6], v[7]);
        pack.white.set(v[8], v[9], v[10], v[11]);
        pack.factor = v[12];
        mDataTrack.append(pack);
    });
}

bool TritoneEffect::isAnimated() const {
    return mDataTrack.isAnimated();
}

std::string TritoneEffect::matchName() const {
    return kMatchName;
}

void TritoneEffect::setUniforms(GLShader& shader, GLTexture /*input*/) {
    shader.setUniformColor("black", mData.black);
    shader.setUniformColor("middleColor", mData.middleColor);
    shader.setUniformColor("white", mData.white);
    shader.setUniform1f("factor", mData.factor);
}

}  // namespace KYVideoEngine::Core
