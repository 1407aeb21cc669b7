/*
 * Blends a picture towards one colour by distance from a centre, in one shader pass. Loading turns
 * number sets into records, and an update takes the record for the frame and fills in a missing
 * fractional centre from the pixel centre. The uniform step maps that fraction from the layer's
 * content to texture coordinates of its current bounds, so it relies on the update having run
 * first.
 */
#include "Render/Effects/VignetteEffect.h"

#include <algorithm>

#include "Render/Core/TimeUnit.h"
#include "Render/Effects/EffectDataJson.h"
#include "Render/GL/GLShader.h"
#include "Render/Graph/LayerBounds.h"
#include "Render/Graph/RenderEffectRegistrar.h"
#include "Render/Graph/RenderLayer.h"

namespace KYVideoEngine::Core {
namespace {

// With start 50 and end 100 the uniforms are 0.5 and 1; a pixel at distance 0.75 is halfway
// between them and gets a weight of 0.5.
const char* const kFragment =
    "varying vec2 textureCoords;\n"
    "uniform sampler2D texture;\n"
    "uniform float vignetteStart;\n"
    "uniform float vignetteEnd;\n"
    "uniform vec2 vignetteCenter;\n"
    "uniform vec3 vignetteColor;\n"
    "void main() {\n"
    "    vec4 c = texture2D(texture, textureCoords);\n"
    "    float d = distance(textureCoords, vignetteCenter);\n"
    "    float w = smoothstep(vignetteStart, vignetteEnd, d);\n"
    "    gl_FragColor = mix(c, vec4(vignetteColor, 1.0), w);\n"
    "}\n";

constexpr float kSmallest = 1e-5f;

// Keeps divisors above zero, so an empty size cannot cause a division by 0.
Vec2 positive(const Vec2i& size) {
    return Vec2(std::max(static_cast<float>(size.x()), kSmallest),
                std::max(static_cast<float>(size.y()), kSmallest));
}

const RenderEffectRegistrar<VignetteEffect> registrar(VignetteEffect::kMatchName);

}  // namespace

VignetteEffect::VignetteEffect(RenderLayer* owner) : OnePassEffect(owner, kFragment) {}

VignetteEffect::VignetteEffect(const VignetteEffect& other) = default;

VignetteEffect::~VignetteEffect() = default;

void VignetteEffect::update(const TimeUnit& time) {
    // The lookup must come first: it overwrites the whole record, including a centre derived
    // earlier, so the fraction is worked out again on each update. A centre of (480, 270) in a
    // 1920 by 1080 content gives (0.25, 0.25).
    if (mDataTrack.lookup(time.frame(), mData) && mData.normalizedCenter.isZero() && owner()) {
        mData.normalizedCenter = mData.center / positive(owner()->bounds().mBaseSize);
    }
    RenderEffect::update(time);
}

void VignetteEffect::load(const rapidjson::Value& entry, Config* config) {
    EffectDataJson(entry, config).forEachValueSet(8, 10, [this](const float* v, size_t count) {
        AnimationData data;
        data.center.set(v[0], v[1]);
        data.color.set(v[2], v[3], v[4], v[5]);
        data.start = v[6];
        data.end = v[7];
        // With fewer than 10 numbers the fraction stays (0, 0), which makes update derive it.
        if (count >= 10) data.normalizedCenter.set(v[8], v[9]);
        mDataTrack.append(data);
    });
}

bool VignetteEffect::isAnimated() const {
    return mDataTrack.isAnimated();
}

std::string VignetteEffect::matchName() const {
    return kMatchName;
}

Vec2 VignetteEffect::centerUniform(const Vec2& normalizedCenter, const LayerBounds& bounds,
                                   bool inputBottomUp) {
    const Vec2 base(static_cast<float>(bounds.mBaseSize.x()), static_cast<float>(bounds.mBaseSize.y()));
    // For a content 100 wide that starts at x = 20 in bounds 120 wide, a fraction of 0.5 lands at
    // (50 + 20) / 120, about 0.583.
    const Vec2 p = (normalizedCenter * base + bounds.mOrigin) / positive(bounds.mSize);
    return inputBottomUp ? p : Vec2(p.x(), 1.0f - p.y());
}

void VignetteEffect::setUniforms(GLShader& shader, GLTexture input) {
    shader.setUniform1f("vignetteStart", mData.start / 100.0f);
    shader.setUniform1f("vignetteEnd", mData.end / 100.0f);
    const LayerBounds bounds = owner() ? owner()->bounds() : LayerBounds();
    shader.setUniformVec2("vignetteCenter", centerUniform(mData.normalizedCenter, bounds, input.isFlipped()));
    shader.setUniform3f("vignetteColor", mData.color.r(), mData.color.g(), mData.color.b());
}

}  // namespace KYVideoEngine::Core
