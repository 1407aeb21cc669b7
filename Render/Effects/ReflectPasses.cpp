// The floor reflection's programs and passes: the mirror image through a
// fading, tinted reflection pass, an optional progressive blur of it in one
// or two passes, and the content put back over it by the blend style.
#include <memory>

#include "Render/Core/TimeUnit.h"
#include "Render/Effects/PreviewScale.h"
#include "Render/Effects/Reflect.h"
#include "Render/GL/GLFrameBufferManager.h"
#include "Render/GL/GLRenderDestination.h"
#include "Render/GL/GLShader.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/GL/QuadGeometry.h"
#include "Render/Graph/LayerBounds.h"
#include "Render/Graph/RenderLayer.h"

namespace KYVideoEngine::Core {
namespace {

// position: scaled pixels relative to the content's top-left, y down; the
// box is centred on the origin with y up, its top edge at the top.
const char* const kGeometryVertex =
    "attribute vec2 position;\n"
    "attribute vec2 input_uv;\n"
    "uniform vec4 box;\n"
    "uniform vec2 sourceSize;\n"
    "uniform mat4 projection;\n"
    "uniform lowp float flip;\n"
    "varying vec2 uv;\n"
    "varying vec2 pos;\n"
    "void main() {\n"
    "    uv = vec2(input_uv.x, input_uv.y * sign(flip) + step(flip, 0.0));\n"
    "    pos = position / sourceSize;\n"
    "    vec2 vertex = vec2(position.x - box.x - box.z * 0.5, box.w * 0.5 - (position.y - box.y));\n"
    "    gl_Position = projection * vec4(vertex, 0.0, 1.0);\n"
    "}\n";

// The fade runs from the floor to max_dist * distance; falloff above 0.5
// keeps it opaque up to offset first, below 0.5 it ends offset earlier. The
// span is held above 0 so a reflection without reach stays defined.
const char* const kReflectionFragment =
    "varying vec2 uv;\n"
    "varying vec2 pos;\n"
    "uniform vec2 floor;\n"
    "uniform vec2 sourceSize;\n"
    "uniform float opacity;\n"
    "uniform float distance;\n"
    "uniform float max_dist;\n"
    "uniform float falloff;\n"
    "uniform float angle;\n"
    "uniform vec4 tintColor;\n"
    "uniform sampler2D texture;\n"
    "void main() {\n"
    "    vec2 direction = vec2(cos(radians(angle + 90.0)), sin(radians(angle + 90.0)));\n"
    "    vec2 position = sourceSize * pos;\n"
    "    float pos_dist = dot(position - floor, direction);\n"
    "    if (pos_dist < -0.1) discard;\n"
    "    float pos_max = max_dist * distance;\n"
    "    if (pos_dist > pos_max) discard;\n"
    "    float offset = abs(falloff - 0.5) / 0.5 * pos_max;\n"
    "    float alpha = 1.0 - (pos_dist - offset * step(0.5, falloff)) / max(pos_max - offset, 1e-5);\n"
    "    vec4 color = texture2D(texture, uv);\n"
    "    gl_FragColor = vec4(color.rgb * tintColor.rgb, color.a * opacity * clamp(alpha, 0.0, 1.0));\n"
    "}\n";

// The direction is opposite to the one in the reflection shader, so distances are positive on the
// content side. Unless full is set, pixels more than 0.1 beyond the floor are dropped: at angle 0
// with the floor at y = 50, y = 60 gives -10 and goes, y = 50 gives 0 and stays. Both shaders keep
// the same 0.1 margin, so the two pictures overlap slightly along the floor line instead of
// leaving a gap.
const char* const kContentFragment =
    "varying vec2 uv;\n"
    "varying vec2 pos;\n"
    "uniform vec2 floor;\n"
    "uniform vec2 sourceSize;\n"
    "uniform float max_dist;\n"
    "uniform float angle;\n"
    "uniform int full;\n"
    "uniform sampler2D texture;\n"
    "void main() {\n"
    "    vec2 direction = vec2(cos(radians(angle - 90.0)), sin(radians(angle - 90.0)));\n"
    "    float pos_dist = dot(sourceSize * pos - floor, direction);\n"
    "    if (full == 0 && pos_dist < -0.1) discard;\n"
    "    gl_FragColor = texture2D(texture, uv);\n"
    "}\n";

// Positions are already clip coordinates and are handed on in pos as they are. The fragment shader
// multiplies them by half of viewSize to get centred, y-up pixels: in a view 200 wide, 0.5 becomes
// 50. The floor point has to be given in that same system.
const char* const kBlurVertex =
    "attribute vec2 position;\n"
    "attribute vec2 input_uv;\n"
    "uniform vec2 viewSize;\n"
    "varying vec2 uv;\n"
    "varying vec2 pos;\n"
    "void main() {\n"
    "    uv = input_uv;\n"
    "    pos = position;\n"
    "    gl_Position = vec4(position, 0.0, 1.0);\n"
    "}\n";

// The blur grows with the distance from the floor (the ramp): style 1 away
// from the floor on one side, style 2 along the floor on both. Up to 40
// pixels the taps are one pixel apart, beyond that 40 taps spread over the
// length. A neighbourhood without alpha stays transparent black.
const char* const kBlurFragment =
    "varying vec2 uv;\n"
    "varying vec2 pos;\n"
    "uniform vec2 floor_pos;\n"
    "uniform vec2 viewSize;\n"
    "uniform float max_dist;\n"
    "uniform float angle;\n"
    "uniform float amount;\n"
    "uniform float offset;\n"
    "uniform float falloff;\n"
    "uniform int style;\n"
    "uniform sampler2D texture;\n"
    "vec4 average(vec3 colours, float alphas, float count) {\n"
    "    return alphas < 1e-6 ? vec4(0.0) : vec4(colours / alphas, alphas / count);\n"
    "}\n"
    "vec4 directionalBlur(vec2 dir, float r, bool bothWays) {\n"
    "    float len = floor(r * max_dist);\n"
    "    float size = min(len, 40.0);\n"
    "    if (size <= 0.0) return texture2D(texture, uv);\n"
    "    vec3 colours = vec3(0.0);\n"
    "    float alphas = 0.0;\n"
    "    float count = 0.0;\n"
    "    for (int i = 0; i < 40; ++i) {\n"
    "        if (float(i) >= size) break;\n"
    "        vec2 shift = dir * float(i) * len / size / viewSize;\n"
    "        vec4 c = texture2D(texture, uv + shift);\n"
    "        colours += c.rgb * c.a;\n"
    "        alphas += c.a;\n"
    "        count += 1.0;\n"
    "        if (bothWays) {\n"
    "            c = texture2D(texture, uv - shift);\n"
    "            colours += c.rgb * c.a;\n"
    "            alphas += c.a;\n"
    "            count += 1.0;\n"
    "        }\n"
    "    }\n"
    "    return average(colours, alphas, count);\n"
    "}\n"
    "void main() {\n"
    "    vec2 direction = vec2(cos(radians(angle + 90.0)), -sin(radians(angle + 90.0)));\n"
    "    vec2 position = viewSize * pos * 0.5;\n"
    "    float pos_dist = dot(position - floor_pos, direction);\n"
    "    if (pos_dist < -0.1) discard;\n"
    "    float pos_offset = abs(falloff - 0.5) / 0.5 * max_dist;\n"
    "    float ratio = (pos_dist - pos_offset * step(0.5, falloff)) / max(max_dist - pos_offset, 1e-5) + "
    "offset;\n"
    "    float m = falloff > 0.5 ? 1.0 : 2.5;\n"
    "    ratio = amount * step(0.0, ratio) * m * ratio;\n"
    "    if (style == 1) {\n"
    "        gl_FragColor = directionalBlur(direction, ratio, false);\n"
    "    } else {\n"
    "        gl_FragColor = directionalBlur(vec2(cos(radians(angle)), sin(radians(angle))), ratio, true);\n"
    "    }\n"
    "}\n";

// Both vertex shaders use these two attribute names, so the fixed locations 0 and 1 let all
// programs read the same vertex layout. A renamed attribute has to be changed here too.
std::unique_ptr<GLShader> makeShader(const char* vertex, const char* fragment) {
    auto shader = std::make_unique<GLShader>(vertex, fragment);
    shader->bindAttribute("position", 0);
    shader->bindAttribute("input_uv", 1);
    return shader;
}

// Clears whichever target is bound, so it has to follow the push or pop that selects it. The white
// does not bleed into the blur, because the blur weights each colour by its alpha, which is 0
// here.
void clearTransparentWhite(OpenGLSuite* gl) {
    gl->glClearColor(1.0f, 1.0f, 1.0f, 0.0f);
    gl->glClear(GL_COLOR_BUFFER_BIT);
}

}  // namespace

Reflect::Reflect(RenderLayer* owner)
    : RenderEffect(owner),
      mReflectionShader(makeShader(kGeometryVertex, kReflectionFragment)),
      mBlurShader(makeShader(kBlurVertex, kBlurFragment)),
      mContentShader(makeShader(kGeometryVertex, kContentFragment)) {
    // Gives each track one default value, so that a data file naming just some of them still finds
    // a value for the rest. They stay unused until load has read such a file.
    resetTracks();
}

// The new effect shares no GL objects with the other one. Its quads start empty and its geometry
// flag starts set, so its first update builds everything. Members are copied by hand: a new value
// or track must be added to this list, or copies will silently keep its default.
Reflect::Reflect(const Reflect& other)
    : RenderEffect(other),
      mReflectionShader(makeShader(kGeometryVertex, kReflectionFragment)),
      mBlurShader(makeShader(kBlurVertex, kBlurFragment)),
      mContentShader(makeShader(kGeometryVertex, kContentFragment)) {
    // Setters may be writing to the other effect from another thread, so its values and tracks are
    // copied as one consistent state.
    std::lock_guard<std::mutex> lock(other.mMutex);
    mParams = other.mParams;
    // Taken from the current values and not from the other effect's last frame, so a setter call
    // since that frame is included.
    mFrame = other.mParams;
    mTracksLoaded = other.mTracksLoaded;
    mFloorTrack = other.mFloorTrack;
    mAngleTrack = other.mAngleTrack;
    mDistanceTrack = other.mDistanceTrack;
    mFalloffTrack = other.mFalloffTrack;
    mSkewTrack = other.mSkewTrack;
    mColorTrack = other.mColorTrack;
    mAlphaTrack = other.mAlphaTrack;
    mBlurTypeTrack = other.mBlurTypeTrack;
    mBlurAmountTrack = other.mBlurAmountTrack;
    mBlurOffsetTrack = other.mBlurOffsetTrack;
    mBlurFalloffTrack = other.mBlurFalloffTrack;
    mBlendStyleTrack = other.mBlendStyleTrack;
}

// Defaulted here and not in the header, where GLShader and GLRenderDestination are just declared;
// unique_ptr needs the complete types to delete them.
Reflect::~Reflect() = default;

const char* Reflect::geometryVertexSource() {
    return kGeometryVertex;
}

const char* Reflect::reflectionFragmentSource() {
    return kReflectionFragment;
}

const char* Reflect::contentFragmentSource() {
    return kContentFragment;
}

const char* Reflect::blurVertexSource() {
    return kBlurVertex;
}

const char* Reflect::blurFragmentSource() {
    return kBlurFragment;
}

// Keeps the target at the output's size, or 1 by 1 without an output. A change of size replaces
// the object, so a pointer from an earlier call must not be kept across frames.
GLRenderDestination* Reflect::blurTarget(std::unique_ptr<GLRenderDestination>& target) {
    GLRenderDestination* output = destination();
    const int w = output ? output->width() : 1, h = output ? output->height() : 1;
    if (!target || target->width() != w || target->height() != h) {
        target = std::make_unique<GLRenderDestination>(w, h, -1, true, -1);
    }
    return target.get();
}

void Reflect::drawGeometry(GLShader& shader, const std::vector<float>& quad) {
    // Both quads pass through this one buffer, so each upload has to come directly before its own
    // draw. The uniforms are set by the caller.
    mGeometryBuffer.upload(quad);
    drawQuad(shader, mGeometryBuffer.buffer(), GL_TRIANGLE_FAN);
}

Reflect::BlurUniforms Reflect::blurUniforms(const Rect& box, const Vec2& floor, float maxDistance) const {
    const Params& p = mFrame;
    // Moves the floor from content coordinates to the box's top-left corner; the step below then
    // centres it and turns y upwards. For a box at (0, 0) of 200 by 100, a floor at (50, 80)
    // becomes (50 - 100, 50 - 80) = (-50, -30).
    const Vec2 f = floor - Vec2(box.x(), box.y());
    BlurUniforms u;
    u.viewSize = Vec2(box.width(), box.height());
    u.maxDistance = maxDistance;
    u.angle = p.angle;
    u.floorPosition = Vec2(f.x() - box.width() / 2.0f, box.height() / 2.0f - f.y());
    // The shader multiplies this by a ramp that grows away from the floor, by 2.5 when falloff is
    // at most 0.5, and by the maximum distance. With amount 10, falloff 0.5, offset 0 and a
    // maximum distance of 50, the length at the far end is 0.3 * 2.5 * 50 = 37.5, rounded down to
    // 37 pixels. At amount 20 it is 75 pixels, which 40 taps cover at 1.875 pixels apart.
    u.amount = p.blurAmount / 100.0f * 3.0f;
    u.offset = p.blurOffset / 100.0f;
    u.falloff = p.blurFalloff;
    return u;
}

// Draws one blur pass over the whole bound target. If the quad cannot be bound the pass is
// skipped, and the target keeps what it was cleared to.
void Reflect::drawBlur(GLTexture blurred, int style, const BlurUniforms& u) {
    if (!mQuadBuffer.bind(*mBlurShader, blurred)) return;
    mBlurShader->setUniformVec2("viewSize", u.viewSize);
    mBlurShader->setUniform1f("max_dist", u.maxDistance);
    mBlurShader->setUniform1f("angle", u.angle);
    mBlurShader->setUniformVec2("floor_pos", u.floorPosition);
    mBlurShader->setUniform1f("amount", u.amount);
    mBlurShader->setUniform1f("offset", u.offset);
    mBlurShader->setUniform1f("falloff", u.falloff);
    mBlurShader->setUniform1i("style", style);
    mQuadBuffer.drawAndUnbind(*mBlurShader);
}

// Relies on an earlier update for mFrame, the quads and the maximum distance. The reflection goes
// to the output directly, or through one or two blur targets, and the content is drawn last so
// that it lies on top.
void Reflect::draw(GLTexture input, const TimeUnit& /*time*/) {
    if (input.id() == 0 || !owner()) return;
    OpenGLSuite* gl = readyOpenGLSuite();
    GLFrameBufferManager* frameBuffers = owner()->frameBufferManager();
    if (!gl || !frameBuffers || !mGeometryBuffer.create()) return;
    const PreviewScale scale(*this);
    const LayerBounds& bounds = owner()->bounds();
    if (owner()->isCollapsed() || owner()->isAdjustment()) {
        // Such an owner keeps its bounds, since expandBounds does not fit them to the reflection.
        // The box therefore becomes the full layer area, to agree with the projection made from
        // the same size.
        mReflectionBox =
            Rect(0.0f, 0.0f, static_cast<float>(bounds.mSize.x()), static_cast<float>(bounds.mSize.y()));
    }
    const Mat4& projection = mProjection.forSize(scale.scaleSize(bounds.mSize));
    // Still empty until the first update, as in a fresh copy.
    if (mSourceQuad.empty()) return;
    // The reflection and blur passes replace the pixels they cover, because their colours are not
    // multiplied by alpha and are meant to be stored as they are.
    gl->glDisable(GL_BLEND);
    gl->glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    const Params& p = mFrame;
    // The quads hold scaled positions, so the box, floor, source size and maximum distance must
    // all be scaled as well. A length left unscaled would move the fade or the floor cut at a
    // reduced preview size.
    const Vec2 boxOrigin = scale.scaleVec2(Vec2(mReflectionBox.x(), mReflectionBox.y()));
    const Vec2 boxSize = scale.scaleVec2(Vec2(mReflectionBox.width(), mReflectionBox.height()));
    const Rect box(boxOrigin, boxSize);
    const Vec2 floor = scale.scaleVec2(p.floorPosition);
    const Vec2i base = scale.scaleSize(mBaseSize);
    const Vec2 sourceSize(static_cast<float>(base.x()), static_cast<float>(base.y()));
    const float maxDistance = scale.scaleFloat(mMaxDistance);
    const bool blur = p.blurActive();
    const auto setGeometryUniforms = [&](GLShader& shader) {
        // Uniform calls act on the program in use, so this comes first; the caller can then set
        // the uniforms that belong to its own pass.
        shader.use();
        // A positive value keeps v, a negative one mirrors it: -1 turns 0.25 into -0.25 + 1 =
        // 0.75.
        shader.setUniform1f("flip", flipOf(input));
        shader.setTexture("texture", GL_TEXTURE_2D, input.id(), 0);
        shader.setUniform4f("box", box.x(), box.y(), box.width(), box.height());
        shader.setUniformMatrix4fv("projection", projection.data(), 1);
        shader.setUniform1f("angle", p.angle);
        shader.setUniformVec2("floor", floor);
        shader.setUniformVec2("sourceSize", sourceSize);
    };

    // Without blur nothing is pushed, and the reflection is drawn straight into the target already
    // bound.
    if (blur) {
        frameBuffers->push(blurTarget(mBlurDestination));
        clearTransparentWhite(gl);
    }
    setGeometryUniforms(*mReflectionShader);
    mReflectionShader->setUniformColor("tintColor", p.tintColor);
    mReflectionShader->setUniform1f("opacity", p.opacity / 100.0f);
    // Percent to fraction: with distance 50 and a maximum of 50 pixels the reflection ends 25 from
    // the floor. At falloff 0.5 the alpha 10 pixels out is 1 - 10 / 25 = 0.6; at 0.75 it stays
    // opaque for 12.5 pixels and is down to 0.5 at 18.75.
    mReflectionShader->setUniform1f("distance", p.distance / 100.0f);
    mReflectionShader->setUniform1f("max_dist", maxDistance);
    mReflectionShader->setUniform1f("falloff", p.falloff);
    drawGeometry(*mReflectionShader, mReflectedQuad);

    if (blur) {
        frameBuffers->pop(false);
        // The blur shader discards pixels on the content side of the floor, so what the clear
        // leaves there is what remains.
        clearTransparentWhite(gl);
        const bool twoPasses = p.blurType == 2;
        // A texture must not be read while it is being rendered to, so the first pass goes from
        // the first target into the second, and the second pass from there to the output.
        if (twoPasses) {
            // Made for this output before the first pass renders into it.
            GLRenderDestination* second = blurTarget(mBlurDestination2);
            frameBuffers->push(second);
            clearTransparentWhite(gl);
        }
        const BlurUniforms uniforms = blurUniforms(box, floor, maxDistance);
        drawBlur(mBlurDestination->texture(false), 1, uniforms);
        if (twoPasses) {
            frameBuffers->pop(false);
            // Same uniforms, other style: this pass spreads along the floor what the first one
            // spread away from it.
            drawBlur(mBlurDestination2->texture(false), 2, uniforms);
        }
    }

    // Style 3 leaves the reflection alone. Style 2 blends the whole content over it; other values
    // overwrite it, up to the floor, with blending off.
    if (p.blendStyle != 3) {
        const bool full = p.blendStyle == 2;
        setGeometryUniforms(*mContentShader);
        mContentShader->setUniform1i("full", full ? 1 : 0);
        if (full) {
            gl->glEnable(GL_BLEND);
            // Alpha has its own factors so that coverage adds up properly: content at 0.5 over a
            // reflection at 0.4 gives 0.5 + 0.4 * 0.5 = 0.7. The colour factors applied to alpha
            // would give 0.45.
            gl->glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        }
        drawGeometry(*mContentShader, mSourceQuad);
        if (full) gl->glDisable(GL_BLEND);
    }
    // With a buffer still bound, later GL code that passes vertex pointers from memory would have
    // them taken as offsets into it.
    gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
}

}  // namespace KYVideoEngine::Core
