/*
 * Smears a layer along a line by averaging weighted taps on both sides of each pixel. load stores
 * direction and length pairs, update picks the frame's pair and grows the live bounds through
 * expandBounds, and draw lays an enlarged quad into those bounds. Lengths are kept in full-size
 * pixels and taken to the preview scale at draw time, so the bounds, the quad and the taps must
 * all start from the same length.
 */
#include "Render/Effects/DirectionalBlurEffect.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "Render/Core/JsonReader.h"
#include "Render/Core/MathUtils.h"
#include "Render/Core/TimeUnit.h"
#include "Render/Effects/EffectDataJson.h"
#include "Render/Effects/EffectQuad.h"
#include "Render/Effects/PreviewScale.h"
#include "Render/GL/GLShader.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/GL/QuadGeometry.h"
#include "Render/Graph/LayerBounds.h"
#include "Render/Graph/RenderEffectRegistrar.h"
#include "Render/Graph/RenderLayer.h"
#include "Render/log/corelog.h"

namespace KYVideoEngine::Core {
namespace {

// An input pixel at p (y down) lands at output pixel p + the bounds' offset.
const char* const kVertex =
    "attribute vec2 position;\n"
    "attribute vec2 inCoords;\n"
    "uniform vec2 texSize;\n"
    "uniform vec2 offset;\n"
    "uniform mat4 projection;\n"
    "uniform lowp float flip;\n"
    "varying vec2 textureCoords;\n"
    "void main() {\n"
    "    vec2 vertex = vec2(position.x - texSize.x * 0.5 + offset.x, texSize.y * 0.5 - position.y + "
    "offset.y);\n"
    "    gl_Position = projection * vec4(vertex, 0.0, 1.0);\n"
    "    textureCoords = vec2(inCoords.x, inCoords.y * sign(flip) + step(flip, 0.0));\n"
    "}\n";

// The segment from -direction / 2 to +direction / 2 is walked once from
// each end; samples outside the input count as transparent but keep their
// weight. A neighbourhood without alpha stays transparent black.
const char* const kFragment =
    "varying vec2 textureCoords;\n"
    "uniform vec2 texSize;\n"
    "uniform vec2 direction;\n"
    "uniform float blur;\n"
    "uniform sampler2D texture;\n"
    "float inside(vec2 q) {\n"
    "    vec2 s = step(vec2(0.0), q) * (vec2(1.0) - step(vec2(1.0), q));\n"
    "    return s.x * s.y;\n"
    "}\n"
    "void main() {\n"
    "    vec4 sum = texture2D(texture, textureCoords) * inside(textureCoords);\n"
    "    float total = 1.0;\n"
    "    for (int i = 1; i <= 1000; ++i) {\n"
    "        if (float(i) > blur) break;\n"
    "        float t = float(i) / blur - 0.5;\n"
    "        float w = 1.0 - abs(t);\n"
    "        vec2 q = textureCoords + direction * t;\n"
    "        sum += texture2D(texture, q) * inside(q) * w;\n"
    "        total += w;\n"
    "    }\n"
    "    for (int i = 1; i <= 1000; ++i) {\n"
    "        if (float(i) > blur) break;\n"
    "        float t = float(i) / blur - 0.5;\n"
    "        float w = 1.0 - abs(t);\n"
    "        vec2 q = textureCoords - direction * t;\n"
    "        sum += texture2D(texture, q) * inside(q) * w;\n"
    "        total += w;\n"
    "    }\n"
    "    if (sum.a < 1e-6) {\n"
    "        gl_FragColor = vec4(0.0);\n"
    "    } else {\n"
    "        vec4 c = sum / total;\n"
    "        gl_FragColor = vec4(c.rgb / c.a, c.a);\n"
    "    }\n"
    "}\n";

constexpr int kRecommendedSize = 4096;

// Adds the margin on both sides: size 100 with margin 20 gives 140. The sum is made in 64 bits and
// clamped, as two large 32-bit values could overflow.
int32_t grown(int32_t size, int32_t margin) {
    const int64_t total = static_cast<int64_t>(size) + 2 * static_cast<int64_t>(margin);
    return static_cast<int32_t>(
        std::clamp<int64_t>(total, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

const RenderEffectRegistrar<DirectionalBlurEffect> registrar(DirectionalBlurEffect::kMatchName);

}  // namespace

DirectionalBlurEffect::DirectionalBlurEffect(RenderLayer* owner)
    : RenderEffect(owner), mShader(makeQuadShader(kVertex, kFragment)) {}

// The track is copied and a new program is made; the current direction and length aren't taken
// over, and the next update reads them from the track if it has data.
DirectionalBlurEffect::DirectionalBlurEffect(const DirectionalBlurEffect& other)
    : RenderEffect(other), mBlurTrack(other.mBlurTrack), mShader(makeQuadShader(kVertex, kFragment)) {}

DirectionalBlurEffect::~DirectionalBlurEffect() = default;

const char* DirectionalBlurEffect::vertexSource() {
    return kVertex;
}

const char* DirectionalBlurEffect::fragmentSource() {
    return kFragment;
}

// The shader walks the segment one tap a pixel, at most 1000 a side: a
// longer smear read from a file is cut to that, which also bounds how far
// it grows the layer (a huge length would grow it to the driver's largest
// texture and make one draw take minutes).
void DirectionalBlurEffect::load(const rapidjson::Value& entry, Config* config) {
    float longest = 0.0f;
    EffectDataJson(entry, config).forEachValueSet(2, 2, [&](const float* v, size_t) {
        float length = v[1];
        // The negated comparison also catches a NaN length, which fails every comparison and is
        // stored as the maximum.
        if (!(length <= kMaxLength)) {
            if (!(length <= longest)) longest = length;
            length = kMaxLength;
        }
        mBlurTrack.append({v[0], length});
    });
    // Reported once after the loop with the longest length found, so a file with many long frames
    // doesn't fill the log.
    if (longest > 0.0f) {
        logWarn("%s: blur length %g cut to %g pixels", kMatchName, static_cast<double>(longest),
                static_cast<double>(kMaxLength));
    }
}

bool DirectionalBlurEffect::isAnimated() const {
    return mBlurTrack.isAnimated();
}

std::string DirectionalBlurEffect::matchName() const {
    return kMatchName;
}

void DirectionalBlurEffect::update(const TimeUnit& time) {
    const int64_t frame = time.frame();
    std::pair<float, float> pair;
    // When the lookup finds nothing, the members keep the values they had.
    if (mBlurTrack.lookup(frame, pair)) {
        mDirection = pair.first;
        mLength = pair.second;
    }
    // The live bounds grow as the layer's worked-out extent does, so the
    // blur past the layer's box is drawn, not cut off.
    if (owner()) expandBounds(owner()->bounds(), frame);
    RenderEffect::update(time);
}

bool DirectionalBlurEffect::expandBounds(LayerBounds& bounds, int64_t frame) {
    if (owner() && (owner()->isCollapsed() || owner()->isAdjustment())) return false;
    // Works on a local pair, so the extent of any frame can be asked for without disturbing the
    // direction and length that draw uses. Without track data the current members stand in.
    std::pair<float, float> pair(mDirection, mLength);
    mBlurTrack.lookup(frame, pair);
    const int32_t x = roundToInt32(pair.second);
    // A length that rounds to 0, such as 0.4, or a negative one leaves the bounds untouched.
    if (x < 1) return false;
    const Vec2i previous = bounds.mPreviousSize;
    // The origin accumulates, since earlier effects may already have shifted the content, while
    // the offset is this effect's own shift and is replaced. A 640 x 360 input with length 20
    // gives an offset of (20, 20) and a size of 680 x 400.
    bounds.mOrigin += Vec2(static_cast<float>(x), static_cast<float>(x));
    bounds.mOffset = Vec2(static_cast<float>(x), static_cast<float>(x));
    bounds.mSize = Vec2i(grown(previous.x(), x), grown(previous.y(), x));
    // The limit is compared with the size at preview scale, though the message reports full-size
    // numbers.
    const Vec2i scaled = PreviewScale(*this).scaleSize(bounds.mSize);
    if (scaled.x() > kRecommendedSize || scaled.y() > kRecommendedSize) {
        // Remembering the last sizes warned about keeps a steady layer from logging the same
        // message at every frame.
        if (bounds.mSize != mWarnedSize || previous != mWarnedPrevious) {
            logWarn(
                "(%s extended size:[%d, %d], Origin Size:[%d, %d]).It is not recommended that the material "
                "size exceed 4096.",
                matchName().c_str(), bounds.mSize.x(), bounds.mSize.y(), previous.x(), previous.y());
        }
        mWarnedSize = bounds.mSize;
        mWarnedPrevious = previous;
    }
    return true;
}

// Fills four vertices of x, y, s, t in strip order: upper right, lower right, upper left, lower
// left. The picture keeps its scale because position and coordinate grow in proportion: for 200 x
// 100 and b = 10, x runs from -10 to 210 and s from -0.05 to 1.05. The shader counts taps outside
// 0..1 as transparent. w0 and h0 must not be 0.
void DirectionalBlurEffect::grownQuad(float w0, float h0, float b, float out[16]) {
    const float du = b / w0, dv = b / h0;
    const float quad[16] = {w0 + b, -b, 1 + du, 1 + dv, w0 + b, h0 + b, 1 + du, -dv,
                            -b,     -b, -du,    1 + dv, -b,     h0 + b, -du,    -dv};
    std::copy_n(quad, 16, out);
}

// Each axis is divided by its own size, so the smear keeps its pixel length on a picture that
// isn't square. Direction 0 becomes -270 degrees, whose cosine is 0 and sine 1: length 20 on 200 x
// 100 gives about (0, 0.2), a vertical smear. Turning the direction by 180 degrees gives the same
// blur, as the shader walks both ways.
Vec2 DirectionalBlurEffect::directionUniform(float directionDegrees, float scaledLength, float w0, float h0) {
    const float p = (directionDegrees - 270.0f) * degToRadFactor();
    return Vec2(scaledLength * std::cos(p) / w0, scaledLength * std::sin(p) / h0);
}

void DirectionalBlurEffect::draw(GLTexture input, const TimeUnit& /*time*/) {
    if (input.id() == 0 || !owner()) return;
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl || !mGeometryBuffer.create()) return;
    const PreviewScale scale(*this);
    const LayerBounds& bounds = owner()->bounds();
    // The quad and the texture steps are measured against the input's size, the viewport and
    // projection against the grown output's.
    const Vec2i source = scale.scaleSize(bounds.mPreviousSize);
    const Vec2i view = scale.scaleSize(bounds.mSize);
    const Mat4& projection = mProjection.forSize(view);
    const float w0 = static_cast<float>(source.x()), h0 = static_cast<float>(source.y());
    // Taps reach half the length to either side, so the quad grows by half, well inside the full
    // length of margin that expandBounds adds.
    const float b = static_cast<float>(roundToInt32(scale.scaleFloat(mLength * 0.5f)));
    float quad[16];
    grownQuad(w0, h0, b, quad);
    gl->glDisable(GL_BLEND);
    mShader->use();
    mGeometryBuffer.upload(quad, 16);
    const Vec2 offset = scale.scaleVec2(bounds.mOffset);
    const float length = scale.scaleFloat(mLength);
    // Bounds count y downwards while the vertex stage places y upwards, hence the changed sign.
    mShader->setUniform2f("offset", offset.x(), -offset.y());
    mShader->setUniformMatrix4fv("projection", projection.data(), 1);
    mShader->setUniform1f("flip", flipOf(input));
    mShader->setTexture("texture", GL_TEXTURE_2D, input.id(), 0);
    mShader->setUniform2f("texSize", static_cast<float>(view.x()), static_cast<float>(view.y()));
    mShader->setUniformVec2("direction", directionUniform(mDirection, length, w0, h0));
    // The tap count must be the same scaled length that went into the direction, which sets the
    // taps one pixel apart. A length of 4 puts them at t = -0.25, 0, 0.25 and 0.5 with weights
    // 0.75, 1, 0.75 and 0.5; two walks and the centre tap total 7.
    mShader->setUniform1f("blur", length);
    drawQuad(*mShader, mGeometryBuffer.buffer(), GL_TRIANGLE_STRIP);
}

}  // namespace KYVideoEngine::Core
