/*
 * Draws the cut shape and its echoes as one quad whose fragment shader blends them itself. load()
 * caches the parameters by number, update() reads the frame's values through them, and draw() has
 * uniforms() turn those values into output pixels and sends them. The program is tied to the shape
 * kind: update() drops it when the kind changes and the next draw() builds the new one. Each shape
 * is a distance function appended to a shared main source, so the echo loop, shadow and blending
 * are written once.
 */
#include "Render/Effects/ShapeEcho.h"

#include <algorithm>

#include "Render/Core/JsonReader.h"
#include "Render/Core/TimeUnit.h"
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

// Nothing refers to this object; constructing it during static initialisation is what makes the
// effect known under its match name.
const RenderEffectRegistrar<ShapeEcho> registrar(ShapeEcho::kMatchName);

const char* const kVertex =
    "attribute vec2 position;\n"
    "attribute vec2 inCoords;\n"
    "varying vec2 uv;\n"
    "void main() {\n"
    "    gl_Position = vec4(position, 0.0, 1.0);\n"
    "    uv = inCoords;\n"
    "}\n";

// The echoes from the last (bottom) to echo 0, the unmoved shape, on top.
// The shape function follows this text; its distance is in pixels,
// negative inside, and alphaFactor -1 shows the picture inside the shape.
const char* const kMain =
    "varying vec2 uv;\n"
    "uniform vec2 viewPort;\n"
    "uniform float shapeSize1;\n"
    "uniform float shapeSize2;\n"
    "uniform mat3 shapeTransform;\n"
    "uniform vec2 center;\n"
    "uniform float shadowSize;\n"
    "uniform float shadowAlpha;\n"
    "uniform vec4 shadowColor;\n"
    "uniform float bgAlpha;\n"
    "uniform float alphaFactor;\n"
    "uniform float drawShadow;\n"
    "uniform int instances;\n"
    "uniform mat3 transforms[20];\n"
    "uniform float opacityOffset;\n"
    "uniform float shapeSize1Offset;\n"
    "uniform float shapeSize2Offset;\n"
    "uniform sampler2D videoTexture;\n"
    "uniform lowp float flip;\n"
    "const float SQRT_2 = 1.4142135623730951;\n"
    "float shape(vec2 p, vec2 o, float s1, float s2);\n"
    "vec4 blendOver(vec4 s, vec4 r) {\n"
    "    return vec4((1.0 - s.a) * r.rgb + s.a * s.rgb, s.a + r.a * (1.0 - s.a));\n"
    "}\n"
    // The regular polygons: apothem s1, turned by turn, sides of sector.
    // atan(a, b) takes a first, so the angles are measured from the +y axis.
    "float polygonDistance(vec2 P, float turn, float sector, float s1) {\n"
    "    float a = atan(P.x, P.y) + turn;\n"
    "    return cos(floor(0.5 + a / sector) * sector - a) * length(P) - s1;\n"
    "}\n"
    // The crosses: bars of half width s2 and length s1 along x and y.
    "float crossDistance(float x, float y, float r1, float s1, float s2) {\n"
    "    float r2 = max(abs(y - s2), abs(y + s2));\n"
    "    float r3 = max(abs(x), abs(y));\n"
    "    return max(min(r1, r2), r3) - s1 / 2.0;\n"
    "}\n"
    "float mirrored(float c) {\n"
    "    c = abs(c);\n"
    "    return mod(floor(c), 2.0) == 0.0 ? fract(c) : 1.0 - fract(c);\n"
    "}\n"
    "void main() {\n"
    "    vec2 pos = vec2(uv.x, 1.0 - uv.y) * viewPort;\n"
    "    vec4 result = texture2D(videoTexture, vec2(uv.x, uv.y * sign(flip) + step(flip, 0.0)));\n"
    "    result.a *= bgAlpha;\n"
    "    int offset = 20 - instances;\n"
    "    for (int i = 19; i >= 0; i--) {\n"
    "        int k = i - offset;\n"
    "        if (k < 0) break;\n"
    "        float fk = float(k);\n"
    "        vec2 q = (transforms[k] * vec3(pos, 1.0)).xy;\n"
    "        float d = alphaFactor * shape((shapeTransform * vec3(q, 1.0)).xy, center,\n"
    "                                      shapeSize1 + shapeSize1Offset * fk,\n"
    "                                      shapeSize2 + shapeSize2Offset * fk);\n"
    "        float a = smoothstep(0.0, 1.0, d);\n"
    "        float e = d - 1.0;\n"
    "        float w = shadowSize;\n"
    // A shadow of size 0 is held just above it, where smoothstep is defined.
    "        float shadow = 1.0 - smoothstep(0.0, max(w, 0.0001), abs(e));\n"
    "        float stroke = 1.0 - smoothstep(w, w + 1.0, abs(e));\n"
    "        float edge = clamp(mix(mix(stroke, shadow, drawShadow), 0.0, step(0.0, e)), 0.0, 1.0);\n"
    "        vec2 t = vec2(q.x / viewPort.x, (1.0 - q.y / viewPort.y) * sign(flip) + step(flip, 0.0));\n"
    "        vec4 picture = texture2D(videoTexture, vec2(mirrored(t.x), mirrored(t.y)));\n"
    "        picture.a *= a;\n"
    "        vec4 shade = vec4(shadowColor.rgb, shadowColor.a * edge * edge * shadowAlpha);\n"
    "        vec4 echo = blendOver(picture, shade);\n"
    "        echo.a *= clamp(1.0 - opacityOffset * fk, 0.0, 1.0);\n"
    "        result = blendOver(echo, result);\n"
    "    }\n"
    "    gl_FragColor = result;\n"
    "}\n";

// Entry kind - 1 serves a kind, so the order is fixed by the parameter's meaning. Every entry
// defines the same shape() signature that the main source declares. The distances combine by
// max(): the ring with s1 = 300 and s2 = 50 gives max(-200, -50) = -50 at radius 100, which is
// inside, and max(-280, 30) = 30 at radius 20, which is in the hole. For the polygons the sector
// is a full turn divided by the number of sides, and the turn is half a sector.
const char* const kShapes[] = {
    // 1 circle of radius s1
    "float shape(vec2 p, vec2 o, float s1, float s2) {\n"
    "    return length(p - o) - s1;\n"
    "}\n",
    // 2 ring between the radii s2 and s1
    "float shape(vec2 p, vec2 o, float s1, float s2) {\n"
    "    vec2 P = o - p;\n"
    "    return max(length(P) - s1, -(length(P) - s2));\n"
    "}\n",
    // 3 diagonal cross
    "float shape(vec2 p, vec2 o, float s1, float s2) {\n"
    "    vec2 P = o - p;\n"
    "    float x = (SQRT_2 / 2.0) * (P.x - P.y);\n"
    "    float y = (SQRT_2 / 2.0) * (P.x + P.y);\n"
    "    return crossDistance(x, y, max(abs(x - s2), abs(x + s2)), s1, s2);\n"
    "}\n",
    // 4 triangle of apothem s1
    "float shape(vec2 p, vec2 o, float s1, float s2) {\n"
    "    return polygonDistance(o - p, 1.0471975511965976, 2.0943951023931953, s1);\n"
    "}\n",
    // 5 rectangle of half sizes s1 by s2
    "float shape(vec2 p, vec2 o, float s1, float s2) {\n"
    "    vec2 d = max((o - vec2(s1, s2)) - p, p - (o + vec2(s1, s2)));\n"
    "    return length(max(vec2(0.0), d)) + min(0.0, max(d.x, d.y));\n"
    "}\n",
    // 6 hexagon of apothem s1
    "float shape(vec2 p, vec2 o, float s1, float s2) {\n"
    "    return polygonDistance(o - p, 0.5235987755982988, 1.0471975511965976, s1);\n"
    "}\n",
    // 7 octagon of apothem s1
    "float shape(vec2 p, vec2 o, float s1, float s2) {\n"
    "    return polygonDistance(o - p, 0.39269908169872414, 0.7853981633974483, s1);\n"
    "}\n",
    // 8 cross with one bar moved by s2
    "float shape(vec2 p, vec2 o, float s1, float s2) {\n"
    "    vec2 P = o - p;\n"
    "    float x = -P.y;\n"
    "    return crossDistance(x, P.x, max(abs(x - s2 + s2), abs(x - s2 - s2)), s1, s2);\n"
    "}\n",
    // 9 chevron: a diamond less a diamond moved along its diagonal
    "float shape(vec2 p, vec2 o, float s1, float s2) {\n"
    "    vec2 P = o - p;\n"
    "    float x = (P.x - P.y) / SQRT_2;\n"
    "    float y = (P.x + P.y) / SQRT_2;\n"
    "    float r1 = max(abs(x), abs(y)) - s1;\n"
    "    float r2 = max(abs(x - s1), abs(y - s1)) - s1;\n"
    "    return max(r1, -r2);\n"
    "}\n",
};

// Follows the table, so a new entry widens the accepted range by itself; the 1..9 in the warning
// text of draw() is separate and has to be changed by hand.
constexpr int kShapeKinds = sizeof(kShapes) / sizeof(kShapes[0]);

// Guards the index kind - 1 into the table, so zero and negative kinds have to fail as well as
// those past its end.
bool isShapeKind(int32_t kind) {
    return kind >= 1 && kind <= kShapeKinds;
}

// A value read into a float that starts at fallback on every update (so a
// parameter the definition lacks reads as fallback).
float readOr(const EffectParameter* parameter, int64_t frame, float fallback) {
    float value = fallback;
    GeneralEffectBase::updateFloat(parameter, frame, value, false);
    return value;
}

}  // namespace

ShapeEcho::ShapeEcho(RenderLayer* owner) : GeneralEffectBase(owner) {}

// The parameter table is looked up again from this object instead of being copied. Values,
// program, build count and warning flag are not taken over, so the copy needs an update() to get
// its values and builds its own program in its first draw().
ShapeEcho::ShapeEcho(const ShapeEcho& other) : GeneralEffectBase(other), mQuadBuffer(other.mQuadBuffer) {
    lookUpParameters(*this, mParameters);
}

ShapeEcho::~ShapeEcho() = default;

void ShapeEcho::load(const rapidjson::Value& definition, Config* config) {
    GeneralEffectBase::load(definition, config);
    // Has to follow the base load, which reads the definition that the lookup depends on.
    lookUpParameters(*this, mParameters);
}

void ShapeEcho::update(const TimeUnit& time) {
    const int64_t f = time.frame();
    const auto& p = mParameters;
    Values& v = mValues;
    const int32_t kind = truncateToInt32(readOr(p[1], f, 1.0f));
    // The start value 0 is no valid kind, so the first real kind passes through here too. If the
    // kind stays 0 nothing is reset, but the program is still null and draw() builds the copying
    // one.
    if (kind != v.shapeKind) {
        v.shapeKind = kind;
        mProgram.reset();
    }
    // Unlike readOr(), these calls write straight into the stored value, so a parameter the
    // definition lacks leaves the start value in place. The last argument is true for the percent
    // parameters, which turns 40 into 0.4.
    updateFloat(p[2], f, v.size1, false);
    updateFloat(p[3], f, v.size2, false);
    updateVec2(p[4], f, v.center);
    updateFloat(p[5], f, v.rotation, false);
    // Shadow and stroke values are both read whatever the mode; uniforms() picks the pair to send.
    v.shadowMode = readOr(p[9], f, 1.0f) == 1.0f;
    updateFloat(p[10], f, v.shadowSize, false);
    updateColor(p[11], f, v.shadowColor);
    updateFloat(p[12], f, v.shadowAlpha, true);
    updateFloat(p[13], f, v.strokeWidth, false);
    updateColor(p[14], f, v.strokeColor);
    updateFloat(p[15], f, v.strokeAlpha, true);
    v.invert = readOr(p[6], f, 1.0f) == 1.0f;
    v.hideBackground = readOr(p[7], f, 1.0f) == 1.0f;
    // The echo table holds 20.
    v.instances = std::clamp(truncateToInt32(readOr(p[18], f, 5.0f)), 0, kMaxInstances);
    updateFloat(p[19], f, v.size1Step, false);
    updateFloat(p[20], f, v.size2Step, false);
    updateFloat(p[21], f, v.offsetX, false);
    updateFloat(p[22], f, v.offsetY, false);
    updateFloat(p[23], f, v.scaleStepX, true);
    updateFloat(p[24], f, v.scaleStepY, true);
    updateFloat(p[25], f, v.rotationStep, false);
    updateFloat(p[26], f, v.opacityStep, true);
    RenderEffect::update(time);
}

// Worked out afresh for each draw from values that stay unscaled, so a change of preview scale or
// layer bounds needs no new update(). Without an owner the default bounds are used.
ShapeEcho::Uniforms ShapeEcho::uniforms() const {
    const PreviewScale scale(*this);
    const LayerBounds bounds = owner() ? owner()->bounds() : LayerBounds();
    const Values& v = mValues;
    Uniforms u;
    // The shader turns uv into pixels with this size and counts y from the other end: uv (0.25,
    // 0.75) in a 400 x 200 view becomes pixel (100, 50). Centre, sizes and offsets must therefore
    // be in the same scaled pixels.
    const Vec2i view = scale.scaleSize(bounds.mSize);
    u.viewPort.set(static_cast<float>(view.x()), static_cast<float>(view.y()));
    // The origin is added before scaling because it is unscaled as well: centre (100, 50) with
    // origin (20, 10) at half scale gives (60, 30).
    const Vec2 c = scale.scaleVec2(v.center + bounds.mOrigin);
    u.center = c;
    const Vec2 sizes = scale.scaleVec2(Vec2(v.size1, v.size2));
    u.shapeSize1 = sizes.x();
    u.shapeSize2 = sizes.y();
    u.drawShadow = v.shadowMode ? 1.0f : 0.0f;
    // The shader has one set of size, alpha and colour for both modes; drawShadow tells it whether
    // to fade over that size or to fill it as a hard band.
    u.shadowSize = scale.scaleFloat(v.shadowMode ? v.shadowSize : v.strokeWidth);
    u.shadowAlpha = v.shadowMode ? v.shadowAlpha : v.strokeAlpha;
    u.shadowColor = v.shadowMode ? v.shadowColor : v.strokeColor;
    u.instances = v.instances;
    const Vec2 steps = scale.scaleVec2(Vec2(v.size1Step, v.size2Step));
    u.shapeSize1Offset = steps.x();
    u.shapeSize2Offset = steps.y();
    u.opacityOffset = v.opacityStep;
    u.bgAlpha = v.hideBackground ? 0.0f : 1.0f;
    // The shape distance is negative inside, so -1 makes it positive there and the picture shows
    // inside, while 1 shows it outside. The edge is a ramp one pixel wide: a signed distance of
    // 0.5 gives half coverage.
    u.alphaFactor = v.invert ? 1.0f : -1.0f;
    const Vec2 offset = scale.scaleVec2(Vec2(v.offsetX, v.offsetY));
    for (int k = 0; k < v.instances; ++k) {
        const float fk = static_cast<float>(k);
        Affine echo;
        // Steps grow linearly with k and do not compound: with a scale step of 0.1, echo 3 has
        // scale 0.7. For k = 0 the offset and rotation are zero and the scale is 1, which leaves
        // echo 0 unmoved.
        echo.setTransform(c, c - offset * fk, Vec2(1.0f - fk * v.scaleStepX, 1.0f - fk * v.scaleStepY),
                          fk * v.rotationStep);
        // The shader starts from an output pixel and needs the point it came from, hence the
        // inverse. It samples the picture at that same point, so picture and cut move together;
        // the size steps change the cut alone.
        u.transforms[static_cast<size_t>(k)] = echo.inverted();
    }
    // Applied in the shader after the echo's inverse and only for the distance, so this rotation
    // turns the outline about its centre while the picture inside stays upright.
    u.shapeTransform.setTransform(c, c, Vec2(1.0f, 1.0f), v.rotation);
    return u;
}

const char* ShapeEcho::vertexSource() {
    return kVertex;
}

// The returned text is static, so callers may keep the pointer.
const char* ShapeEcho::shapeFunctionSource(int32_t shapeKind) {
    return isShapeKind(shapeKind) ? kShapes[shapeKind - 1] : "";
}

std::string ShapeEcho::fragmentSource(int32_t shapeKind) {
    if (!isShapeKind(shapeKind)) return std::string();
    // The main source has to come first: the shape functions use its SQRT_2, polygonDistance() and
    // crossDistance(), while its own call to shape() is covered by a prototype.
    return std::string(kMain) + shapeFunctionSource(shapeKind);
}

void ShapeEcho::draw(GLTexture input, const TimeUnit& /*time*/) {
    if (input.id() == 0) return;
    const bool known = isShapeKind(mValues.shapeKind);
    // Built here on demand, so several kind changes between two draws cost one build.
    if (!mProgram) {
        if (known) {
            mProgram = makeQuadShader(kVertex, fragmentSource(mValues.shapeKind));
        } else {
            // The flag is never cleared, so an animated kind that leaves the range repeatedly
            // still logs once per object.
            if (!mWarnedKind) {
                logWarn("%s: shape kind %d is none of 1..9; the picture is drawn unchanged", kMatchName,
                        mValues.shapeKind);
                mWarnedKind = true;
            }
            mProgram = makeQuadShader(kQuadCopyVertexSource, kQuadCopyFragmentSource);
        }
        // Counts builds of the copying program too.
        ++mProgramBuilds;
    }
    GLShader& shader = *mProgram;
    if (!mQuadBuffer.bind(shader, input)) return;
    // An unknown kind runs the plain copy program, which has no use for the shape's uniforms.
    if (known) {
        const Uniforms u = uniforms();
        shader.setTexture("videoTexture", GL_TEXTURE_2D, input.id(), 0);
        shader.setUniformVec2("viewPort", u.viewPort);
        shader.setUniformVec2("center", u.center);
        shader.setUniform1f("shapeSize1", u.shapeSize1);
        shader.setUniform1f("shapeSize2", u.shapeSize2);
        shader.setUniform1f("drawShadow", u.drawShadow);
        shader.setUniform1f("shadowSize", u.shadowSize);
        shader.setUniform1f("shadowAlpha", u.shadowAlpha);
        shader.setUniformColor("shadowColor", u.shadowColor);
        // The shader's loop has fixed bounds, 19 down to 0, and shifts its index by 20 -
        // instances. With 5 instances the shift is 15: i = 19 draws echo 4, i = 15 draws echo 0,
        // and i = 14 leaves the loop.
        shader.setUniform1i("instances", u.instances);
        shader.setUniform1f("shapeSize1Offset", u.shapeSize1Offset);
        shader.setUniform1f("shapeSize2Offset", u.shapeSize2Offset);
        shader.setUniform1f("opacityOffset", u.opacityOffset);
        shader.setUniform1f("bgAlpha", u.bgAlpha);
        shader.setUniform1f("alphaFactor", u.alphaFactor);
        // With no instances the loop ends on its first pass, before it reads a transform, and what
        // remains is the background picture times bgAlpha.
        if (u.instances > 0) shader.setUniformAffineArray("transforms", u.transforms.data(), u.instances);
        shader.setUniformAffineArray("shapeTransform", &u.shapeTransform, 1);
    }
    mQuadBuffer.drawAndUnbind(shader);
}

}  // namespace KYVideoEngine::Core
