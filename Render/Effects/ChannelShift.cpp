/*
 * Shifts, scales and lightens the red, green and blue channels separately in one pass, sampling
 * the input once per channel and once more for alpha. load() takes either fixed values, stored at
 * once, or per-frame tracks, which update() looks up into the same members. draw() then turns
 * those members into three sampling transforms for the current output size and passes them to the
 * program. computeTransforms() has to run before the transform uniforms are set, since draw()
 * reads its results from the members.
 */
#include "Render/Effects/ChannelShift.h"

#include <rapidjson/document.h>

#include <cmath>
#include <vector>

#include "Render/Core/JsonReader.h"
#include "Render/Core/MathUtils.h"
#include "Render/Core/TimeUnit.h"
#include "Render/Effects/EffectDataJson.h"
#include "Render/Effects/PreviewScale.h"
#include "Render/GL/GLShader.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/Graph/LayerBounds.h"
#include "Render/Graph/RenderEffectRegistrar.h"
#include "Render/Graph/RenderLayer.h"

namespace KYVideoEngine::Core {
namespace {

const char* const kVertex =
    "attribute vec2 position;\n"
    "attribute vec2 input_uv;\n"
    "varying vec2 uv;\n"
    "uniform lowp float flip;\n"
    "void main() {\n"
    "    gl_Position = vec4(position, 0.0, 1.0);\n"
    "    uv = vec2(input_uv.x, input_uv.y * sign(flip) + step(flip, 0.0));\n"
    "}\n";

// Each transform is (a, b, c, d, tx, ty): x' = a x + c y + tx, y' = b x +
// d y + ty, on y-up output pixels. Each channel takes only its own channel
// of its own wrapped sample.
const char* const kFragment =
    "varying vec2 uv;\n"
    "uniform sampler2D videoTexture;\n"
    "uniform vec3 channelOpacity;\n"
    "uniform vec2 viewSize;\n"
    "uniform float rTransform[6];\n"
    "uniform float gTransform[6];\n"
    "uniform float bTransform[6];\n"
    "float lighten(float value, float amount) {\n"
    "    return amount >= 0.0 ? mix(value, 1.0, amount) : mix(value, 0.0, -amount);\n"
    "}\n"
    "void main() {\n"
    "    vec2 q = uv * viewSize;\n"
    "    vec2 r = vec2(rTransform[0] * q.x + rTransform[2] * q.y + rTransform[4],\n"
    "                  rTransform[1] * q.x + rTransform[3] * q.y + rTransform[5]);\n"
    "    vec2 g = vec2(gTransform[0] * q.x + gTransform[2] * q.y + gTransform[4],\n"
    "                  gTransform[1] * q.x + gTransform[3] * q.y + gTransform[5]);\n"
    "    vec2 b = vec2(bTransform[0] * q.x + bTransform[2] * q.y + bTransform[4],\n"
    "                  bTransform[1] * q.x + bTransform[3] * q.y + bTransform[5]);\n"
    "    float red = lighten(texture2D(videoTexture, fract(r / viewSize)).r, channelOpacity.r);\n"
    "    float green = lighten(texture2D(videoTexture, fract(g / viewSize)).g, channelOpacity.g);\n"
    "    float blue = lighten(texture2D(videoTexture, fract(b / viewSize)).b, channelOpacity.b);\n"
    "    gl_FragColor = vec4(red, green, blue, texture2D(videoTexture, uv).a);\n"
    "}\n";

// Ties position to location 0 and input_uv to location 1, so the vertex data can be supplied by
// number.
std::unique_ptr<GLShader> makeShader() {
    auto shader = std::make_unique<GLShader>(kVertex, kFragment);
    shader->bindAttribute("position", 0);
    shader->bindAttribute("input_uv", 1);
    return shader;
}

// The first three numbers of an array, in percent; a missing or
// non-numeric component is 0.
bool readPercentTriple(const rapidjson::Value& value, Vec3& out) {
    // A value that is not an array leaves the output untouched. A short or partly invalid array is
    // still accepted: [50, "x"] gives (0.5, 0, 0).
    if (!value.IsArray()) return false;
    float c[3] = {0.0f, 0.0f, 0.0f};
    for (rapidjson::SizeType i = 0; i < 3 && i < value.Size(); ++i) {
        if (!readJsonFloat(value[i], c[i])) c[i] = 0.0f;
    }
    out = Vec3(c[0] / 100.0f, c[1] / 100.0f, c[2] / 100.0f);
    return true;
}

// (a, b, c, d, tx, ty), the order the program reads.
void setTransformUniform(GLShader& shader, const char* name, const Affine& t) {
    const float values[6] = {t.a(), t.b(), t.c(), t.d(), t.tx(), t.ty()};
    shader.setUniform1fv(name, values, 6);
}

const RenderEffectRegistrar<ChannelShift> registrar(ChannelShift::kMatchName);

}  // namespace

ChannelShift::ChannelShift(RenderLayer* owner) : RenderEffect(owner), mShader(makeShader()) {
    // Seeds the scale track with the neutral scale. A scale of 0 would make computeTransforms()
    // collapse a channel to a single sample point.
    mScaleTrack.mValues.append(Vec3(1.0f, 1.0f, 1.0f));
}

// The transforms are left out because draw() computes them again before each use.
ChannelShift::ChannelShift(const ChannelShift& other)
    : RenderEffect(other),
      mTracksLoaded(other.mTracksLoaded),
      mOrder(other.mOrder),
      mAngle(other.mAngle),
      mDistance(other.mDistance),
      mScale(other.mScale),
      mLightness(other.mLightness),
      mAngleTrack(other.mAngleTrack),
      mDistanceTrack(other.mDistanceTrack),
      mScaleTrack(other.mScaleTrack),
      mLightnessTrack(other.mLightnessTrack),
      mShader(makeShader()) {}

ChannelShift::~ChannelShift() = default;

const char* ChannelShift::vertexSource() {
    return kVertex;
}

const char* ChannelShift::fragmentSource() {
    return kFragment;
}

void ChannelShift::load(const rapidjson::Value& entry, Config* config) {
    // Cleared first, so that after a failed load or inline values update() no longer overwrites
    // the members from tracks loaded earlier.
    mTracksLoaded = false;
    const EffectDataJson data(entry, config);
    const rapidjson::Value* value = data.value();
    if (!value) return;
    if (!data.isFile()) {
        std::vector<float> n;
        int32_t order = 0;
        // The order is read a second time as an integer, because the set holds floats. Both reads
        // must succeed before any member is assigned, so a bad set leaves the former values in
        // force.
        if (!EffectDataJson::readValueSet(*value, 9, 9, n) || !readJsonInt((*value)[0], order)) return;
        mOrder = order;
        mAngle = n[1];
        mDistance = n[2];
        // Percent becomes a factor here, as readPercentTriple() does for tracks: 150 is stored as
        // 1.5.
        mScale = Vec3(n[3] / 100.0f, n[4] / 100.0f, n[5] / 100.0f);
        mLightness = Vec3(n[6] / 100.0f, n[7] / 100.0f, n[8] / 100.0f);
        return;
    }
    if (!value->IsObject()) return;
    // Set before the members are read, so any object counts as animated, even one with no known
    // names.
    mTracksLoaded = true;
    for (const auto& member : value->GetObject()) {
        const rapidjson::Value& name = member.name;
        if (jsonNameIs(name, "order")) {
            // The order is a single integer rather than a track, so it is written straight to the
            // member and update() does not touch it.
            readJsonInt(member.value, mOrder);
        } else if (jsonNameIs(name, "angle")) {
            EffectDataJson::readFrameTrack(member.value, mAngleTrack);
        } else if (jsonNameIs(name, "distance")) {
            EffectDataJson::readFrameTrack(member.value, mDistanceTrack);
        } else if (jsonNameIs(name, "scale")) {
            EffectDataJson::readTypedFrameTrack(member.value, mScaleTrack, readPercentTriple);
        } else if (jsonNameIs(name, "lightness")) {
            EffectDataJson::readTypedFrameTrack(member.value, mLightnessTrack, readPercentTriple);
        }
    }
}

bool ChannelShift::isAnimated() const {
    return mTracksLoaded;
}

std::string ChannelShift::matchName() const {
    return kMatchName;
}

void ChannelShift::update(const TimeUnit& time) {
    // Inline values are already in the members and must not be replaced from the tracks.
    if (mTracksLoaded) {
        const int64_t frame = time.frame();
        mAngleTrack.lookup(frame, mAngle);
        mDistanceTrack.lookup(frame, mDistance);
        mScaleTrack.lookup(frame, mScale);
        mLightnessTrack.lookup(frame, mLightness);
    }
    RenderEffect::update(time);
}

// The multipliers apply to the sampling position, so a channel with 1 is read from further along
// the direction and its picture appears moved the opposite way. The default moves the three
// channels together, which gives a shift without a fringe between them.
Vec3 ChannelShift::orderMultipliers(int32_t order) {
    switch (order) {
        case 1:
            return Vec3(-1, 0, 1);
        case 2:
            return Vec3(-1, 1, 0);
        case 3:
            return Vec3(0, -1, 1);
        case 4:
            return Vec3(1, -1, 0);
        case 5:
            return Vec3(0, 1, -1);
        case 6:
            return Vec3(1, 0, -1);
        default:
            return Vec3(1, 1, 1);
    }
}

void ChannelShift::computeTransforms(const Vec2i& viewSize) {
    // The distance is in full-size pixels while viewSize is already scaled, so it is brought to
    // the same scale first.
    const float d = PreviewScale(*this).scaleFloat(mDistance);
    const Vec3 k = orderMultipliers(mOrder);
    const Vec2 centre(static_cast<float>(viewSize.x()) / 2.0f, static_cast<float>(viewSize.y()) / 2.0f);
    const auto transform = [&](float multiplier, float scale, Affine& out) {
        Vec2 offset(multiplier * d, 0.0f);
        offset.rotate(mAngle);
        // The transform maps output positions to input positions, so enlarging needs the inverse:
        // scale 2 gives s = 0.5 and reads half the span. Scale 0 gives s = 0 instead of a division
        // by zero, and every pixel then reads the same point.
        const float s = scale == 0.0f ? 0.0f : 1.0f / scale;
        // The offset's y is negated because the shader works with y up. In a 200 by 100 view with
        // order 1, angle 0, distance 10 and red scale 2, red at (200, 50) is read from x = 0.5 *
        // 100 + 100 - 10 = 140.
        out.setTransform(centre, centre + Vec2(offset.x(), -offset.y()), Vec2(s, s), 0.0f);
    };
    transform(k.x(), mScale.x(), mRedTransform);
    transform(k.y(), mScale.y(), mGreenTransform);
    transform(k.z(), mScale.z(), mBlueTransform);
}

void ChannelShift::draw(GLTexture input, const TimeUnit& /*time*/) {
    // The owner is tested first because the bounds are read from it below. A failed bind ends the
    // draw before any blend state changes.
    if (!owner() || !mQuadBuffer.bind(*mShader, input)) return;
    OpenGLSuite* gl = readyOpenGLSuite();
    // The destination is cleared to transparent, so this writes the output.
    gl->glEnable(GL_BLEND);
    gl->glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const Vec2i view = PreviewScale(*this).scaleSize(owner()->bounds().mSize);
    // The transforms and the viewSize uniform must come from the same size: the shader multiplies
    // by viewSize, applies the transform, then divides by viewSize again.
    computeTransforms(view);
    mShader->setTexture("videoTexture", GL_TEXTURE_2D, input.id(), 0);
    // Despite its name, this uniform carries the lightness: a channel value of 0.4 becomes 0.7 at
    // 0.5 and 0.2 at -0.5.
    mShader->setUniformVec3("channelOpacity", mLightness);
    mShader->setUniform2f("viewSize", static_cast<float>(view.x()), static_cast<float>(view.y()));
    setTransformUniform(*mShader, "rTransform", mRedTransform);
    setTransformUniform(*mShader, "gTransform", mGreenTransform);
    setTransformUniform(*mShader, "bTransform", mBlueTransform);
    mQuadBuffer.drawAndUnbind(*mShader);
}

}  // namespace KYVideoEngine::Core
