// TextSourceProvider on the GPU: one instance record per character, the
// glyph program, and the frame drawn with one instanced call.
#include <algorithm>
#include <cmath>

#include "Render/GL/GLFrameBufferManager.h"
#include "Render/GL/GLRenderDestination.h"
#include "Render/GL/GLShader.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/log/corelog.h"
#include "Render/text/TextSourceProvider.h"
#include "Render/text/animation/BaseAnimation.h"

namespace KYVideoEngine::Core {
namespace {

// The seeds start the wrong way round so that the first corner mapped replaces low and high alike,
// with no special case for the first character.
constexpr double kNoLow = 2147483647.0;
constexpr double kNoHigh = -2147483647.0;
// The side of the texture of a text that has nothing to show.
constexpr int kEmptySide = 10;

// Corners run around the perimeter, as the triangle fan in drawGlyphs needs: it yields the
// triangles (0, 1, 2) and (0, 2, 3), which together cover the square.
const float kUnitQuad[8] = {0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f};

const void* byteOffset(size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

// The stride is in bytes but the offset in floats. A divisor of 0 advances the attribute per
// vertex, 1 once per instance. The pointer refers to whichever buffer is bound to GL_ARRAY_BUFFER
// at the time of the call, so the caller binds that first.
void pointAttribute(OpenGLSuite* gl, GLuint location, GLint size, GLsizei stride, size_t offsetFloats,
                    GLuint divisor) {
    gl->glEnableVertexAttribArray(location);
    gl->glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride, byteOffset(offsetFloats * 4));
    gl->glVertexAttribDivisor(location, divisor);
}

int maxTextureSize(OpenGLSuite* gl) {
    GLint size = 0;
    gl->glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    // A query that leaves no positive size falls back to 4096, so the clamp in uploadTexture has a
    // usable limit.
    return size > 0 ? size : 4096;
}

}  // namespace

// ---- records ----

float TextSourceProvider::atlasMargin() const {
    // The first character stands for all of them, which relies on one margin throughout the atlas.
    // An atlas rectangle 24 wide around a cell 20 wide gives (24 - 20) / 2 = 2.
    if (mLayoutData.empty()) return 0.0f;
    const TextBuilder::LayoutData& first = mLayoutData.front();
    return static_cast<float>((first.atlasRect.width() - first.cellSize.width) / 2.0);
}

bool TextSourceProvider::stroked() const {
    return mBuilder->strokeWidth() > 0.0;
}

bool TextSourceProvider::strokeAnimated() const {
    // A text without a stroke width ignores an animated stroke colour altogether: no floats in the
    // record, no attribute and no shader code for it.
    return (mAnimatedMask & BaseAnimation::TextStroke) && stroked();
}

// This count must agree with what appendOptionalFloats pushes, since the stride comes from it.
// With all three animated it is 1 + 4 + 4 = 9, making a record of 19 floats here.
int32_t TextSourceProvider::optionalFloats() const {
    int32_t floats = 0;
    if (mAnimatedMask & BaseAnimation::Opacity) floats += 1;
    if (mAnimatedMask & BaseAnimation::TextFill) floats += 4;
    if (strokeAnimated()) floats += 4;
    return floats;
}

void TextSourceProvider::appendOptionalFloats(const AnimationData& a) {
    if (mAnimatedMask & BaseAnimation::Opacity) mVertexData.push_back(a.opacity);
    if (mAnimatedMask & BaseAnimation::TextFill)
        mVertexData.insert(mVertexData.end(), {a.fill.r(), a.fill.g(), a.fill.b(), a.fill.a()});
    if (strokeAnimated())
        mVertexData.insert(mVertexData.end(), {a.stroke.r(), a.stroke.g(), a.stroke.b(), a.stroke.a()});
}

TextSourceProvider::GlyphQuad TextSourceProvider::glyphQuad(const TextBuilder::LayoutData& entry,
                                                            const AnimationData& a, float m,
                                                            bool widePivot) const {
    const Rect& cell = entry.animatedRect;
    // The quad grows by the margin on all sides to match the atlas rectangle, which includes it;
    // otherwise the glyph image would be squeezed into its cell.
    const Rect q(cell.x() - m, cell.y() - m, cell.width() + 2.0f * m, cell.height() + 2.0f * m);
    Affine turn;
    Vec2 pivot;
    if (mBuilder->direction() == 0) {
        // The middle of the glyph on its baseline.
        pivot.set(q.x() + q.width() / 2.0f, q.y() + m + entry.ascent);
    } else {
        pivot.set(q.x() + q.width() / 2.0f, q.y() + q.height() / 2.0f);
        // For a quad starting at x = 10 and 60 wide the middle is 40; with ascent 30 and descent
        // 10 the limit is 10 + 20 = 30, so the pivot moves to 30.
        if (widePivot && entry.byteCount > 1)
            pivot.setX(std::min(pivot.x(), q.x() + (entry.ascent + entry.descent) / 2.0f));
        turn.setRotation(90.0f);
        // The turn is the first step of the final transform, so the pivot has to be carried into
        // turned space before the anchor and the motion are built on it.
        pivot = turn.map(pivot);
    }
    const Vec2 anchor = pivot + a.anchor;
    Affine motion;
    // The anchor point lands on the pivot plus the animated position. With both offsets zero the
    // pivot stays put, and scale and rotation act about it.
    motion.setTransform(anchor, pivot + a.position, a.scale, a.rotation);
    // Skew along an axis: turned onto the axis about the anchor, skewed,
    // turned back.
    Affine ontoAxis;
    ontoAxis.setTransform(anchor, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), a.skew.y());
    Affine skew;
    skew.setSkewX(-a.skew.x());
    Affine glyph = turn;
    // The order matters: the vertical turn comes first, then the skew between the two axis turns,
    // and the motion last, so that scale and rotation apply to the already skewed glyph.
    glyph.concat(ontoAxis).concat(skew).concat(ontoAxis.inverted()).concat(motion);
    return {q, glyph};
}

void TextSourceProvider::finishBounds(double x0, double y0, double x1, double y1) {
    mBounds = Rect(static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0),
                   static_cast<float>(y1 - y0));
    // Animation values far off the scale leave nothing drawable.
    if (!std::isfinite(mBounds.x()) || !std::isfinite(mBounds.y()) || !std::isfinite(mBounds.width()) ||
        !std::isfinite(mBounds.height()))
        mBounds = Rect();
}

void TextSourceProvider::buildVertices(const std::vector<AnimationData>& animation) {
    // A record is 4 floats of atlas rectangle, 6 of transform, then the optional values.
    // createShaders points its attributes at offsets 0, 4, 8 and from 10 on, so a change here must
    // be made there too.
    mFloatsPerRecord = 10 + optionalFloats();
    mCharacterCount = static_cast<int32_t>(mLayoutData.size());
    mVertexData.clear();
    mVertexData.reserve(mLayoutData.size() * static_cast<size_t>(mFloatsPerRecord));
    const float m = atlasMargin();
    const float zx = mAtlas ? static_cast<float>(mAtlas->width()) : 1.0f;
    const float zy = mAtlas ? static_cast<float>(mAtlas->height()) : 1.0f;
    double x0 = kNoLow, y0 = kNoLow, x1 = kNoHigh, y1 = kNoHigh;
    const AnimationData still;
    for (size_t i = 0; i < mLayoutData.size(); ++i) {
        const TextBuilder::LayoutData& entry = mLayoutData[i];
        const AnimationData& a = i < animation.size() ? animation[i] : still;
        const Rect& r = entry.atlasRect;
        mVertexData.insert(mVertexData.end(), {r.x() / zx, r.y() / zy, r.width() / zx, r.height() / zy});
        const GlyphQuad quad = glyphQuad(entry, a, m, true);
        const Rect& q = quad.rect;
        for (int corner = 0; corner < 4; ++corner) {
            // Bits of the counter pick the corner: 0 to 3 give (0, 0), (1, 0), (0, 1), (1, 1). The
            // order differs from the unit quad's, which is harmless because these points only
            // widen the bounds.
            const Vec2 p = quad.transform.map(Vec2(q.x() + q.width() * static_cast<float>(corner & 1),
                                                   q.y() + q.height() * static_cast<float>(corner >> 1)));
            x0 = std::min(x0, static_cast<double>(p.x()));
            y0 = std::min(y0, static_cast<double>(p.y()));
            x1 = std::max(x1, static_cast<double>(p.x()));
            y1 = std::max(y1, static_cast<double>(p.y()));
        }
        Affine unitToQuad = quad.transform;
        // The unit square is scaled to the quad's size, moved to its origin and then animated, so
        // the vertex shader needs a single transform: unit corner (1, 1) ends where the quad's far
        // corner does.
        unitToQuad.preTranslate(q.x(), q.y()).preScale(q.width(), q.height());
        // Stored row by row, as the shader reads it: a, c and tx give x; b, d and ty give y. The
        // first four fill affine_1, the last two affine_2.
        mVertexData.insert(mVertexData.end(), {unitToQuad.a(), unitToQuad.c(), unitToQuad.tx(),
                                               unitToQuad.b(), unitToQuad.d(), unitToQuad.ty()});
        appendOptionalFloats(a);
    }
    finishBounds(x0, y0, x1, y1);
}

void TextSourceProvider::uploadVertices() {
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl) return;
    if (mQuadBuffer == 0) {
        gl->glGenBuffers(1, &mQuadBuffer);
        gl->glBindBuffer(GL_ARRAY_BUFFER, mQuadBuffer);
        gl->glBufferData(GL_ARRAY_BUFFER, sizeof(kUnitQuad), kUnitQuad, GL_STATIC_DRAW);
    }
    // The buffer name is kept and only its storage replaced, so the pointers recorded in the
    // vertex array stay valid from frame to frame.
    if (mVertexBuffer == 0) gl->glGenBuffers(1, &mVertexBuffer);
    gl->glBindBuffer(GL_ARRAY_BUFFER, mVertexBuffer);
    gl->glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mVertexData.size() * sizeof(float)),
                     mVertexData.data(), GL_DYNAMIC_DRAW);
    gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// ---- program ----

std::string TextSourceProvider::attributeDeclarations() const {
    std::string s;
    if (mAnimatedMask & BaseAnimation::Opacity) s += "attribute float opacity;\nvarying float alpha;\n";
    if (mAnimatedMask & BaseAnimation::TextFill) s += "attribute vec4 fill;\nvarying vec4 fill_color;\n";
    if (strokeAnimated()) s += "attribute vec4 stroke;\nvarying vec4 stroke_color;\n";
    s += "uniform vec2 offset;\nuniform vec2 sourceSize;\nuniform mat4 projection;\nvarying vec2 uv;\n";
    return s;
}

std::string TextSourceProvider::varyingAssignments() const {
    std::string s;
    if (mAnimatedMask & BaseAnimation::Opacity) s += "    alpha = opacity;\n";
    if (mAnimatedMask & BaseAnimation::TextFill) s += "    fill_color = fill;\n";
    if (strokeAnimated()) s += "    stroke_color = stroke;\n";
    return s;
}

std::string TextSourceProvider::fragmentSource() const {
    const bool opacityAnimated = mAnimatedMask & BaseAnimation::Opacity;
    const bool fillAnimated = mAnimatedMask & BaseAnimation::TextFill;
    std::string s;
    s += opacityAnimated ? "varying float alpha;\n" : "uniform float alpha;\n";
    // A character that no active animator coloured carries an invalid
    // (negative) colour: it is drawn in the builder's colour.
    s += fillAnimated ? "varying vec4 fill_color;\nuniform vec4 default_fill;\n"
                      : "uniform vec4 fill_color;\n";
    if (strokeAnimated())
        s += "varying vec4 stroke_color;\nuniform vec4 default_stroke;\n";
    else if (stroked())
        s += "uniform vec4 stroke_color;\n";
    s += "varying vec2 uv;\nuniform sampler2D texture;\nvoid main() {\n";
    s += "    vec4 color = texture2D(texture, uv);\n";
    s += "    vec4 fillC = fill_color;\n";
    if (fillAnimated) s += "    if (fillC.a < 0.0) fillC = default_fill;\n";
    // Without a stroke only the fill coverage in the alpha channel counts, and the shader ends
    // here without any stroke variable being declared.
    if (!stroked()) {
        s += "    gl_FragColor = vec4(fillC.rgb, color.a * fillC.a * alpha);\n}\n";
        return s;
    }
    s += "    vec4 strokeC = stroke_color;\n";
    if (strokeAnimated()) s += "    if (strokeC.a < 0.0) strokeC = default_stroke;\n";
    s += "    vec4 f = vec4(fillC.rgb, color.a * fillC.a);\n";
    s += "    vec4 s = vec4(strokeC.rgb, color.b * strokeC.a);\n";
    // The upper layer's share of the combined coverage A is k. A fill of 0.5 over a stroke of 1
    // gives A = 0.5 + 1 * 0.5 = 1 and k = 0.5, an even mix. Where both are 0, the test on A avoids
    // dividing by zero.
    if (mBuilder->fillOverStroke() != 0) {
        s += "    float A = f.a + s.a * (1.0 - f.a);\n";
        s += "    float k = A > 0.0 ? f.a / A : 0.0;\n";
        s += "    gl_FragColor = vec4((1.0 - k) * s.rgb + k * ((1.0 - s.a) * f.rgb + s.a * f.rgb), A * "
             "alpha);\n";
    } else {
        s += "    float A = s.a + f.a * (1.0 - s.a);\n";
        s += "    float k = A > 0.0 ? s.a / A : 0.0;\n";
        s += "    gl_FragColor = vec4((1.0 - k) * f.rgb + k * ((1.0 - f.a) * s.rgb + f.a * s.rgb), A * "
             "alpha);\n";
    }
    s += "}\n";
    return s;
}

// Must skip and count exactly as the attribute pointers do: with only fill animated, fill gets the
// first location in both places.
void TextSourceProvider::bindOptionalAttributes(int location) {
    if (mAnimatedMask & BaseAnimation::Opacity) mShader->bindAttribute("opacity", location++);
    if (mAnimatedMask & BaseAnimation::TextFill) mShader->bindAttribute("fill", location++);
    if (strokeAnimated()) mShader->bindAttribute("stroke", location);
}

uint64_t TextSourceProvider::shaderKey() const {
    // The two low bits hold stroke and paint order, with the mask shifted above them so they
    // cannot collide: a mask of 4 with both set gives 16 + 2 + 1 = 19.
    return (static_cast<uint64_t>(mAnimatedMask) << 2) | (stroked() ? 2u : 0u) |
           (mBuilder->fillOverStroke() != 0 ? 1u : 0u);
}

bool TextSourceProvider::shaderOutdated() const {
    return !mShader || (mDirtyBits & DirtyShader) || shaderKey() != mShaderKey;
}

void TextSourceProvider::createShaders() {
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl) return;
    // The vertex array is rebuilt along with the program because both depend on the same layout: a
    // change in the animated values moves the stride and the locations as well as the shader text.
    if (mVertexArray) gl->glDeleteVertexArrays(1, &mVertexArray);
    gl->glGenVertexArrays(1, &mVertexArray);
    gl->glBindVertexArray(mVertexArray);
    gl->glBindBuffer(GL_ARRAY_BUFFER, mQuadBuffer);
    pointAttribute(gl, 0, 2, 8, 0, 0);
    gl->glBindBuffer(GL_ARRAY_BUFFER, mVertexBuffer);
    const GLsizei stride = mFloatsPerRecord * 4;
    pointAttribute(gl, 1, 4, stride, 0, 1);
    pointAttribute(gl, 2, 4, stride, 4, 1);
    pointAttribute(gl, 3, 2, stride, 8, 1);
    GLuint location = 4;
    size_t offset = 10;
    if (mAnimatedMask & BaseAnimation::Opacity) pointAttribute(gl, location++, 1, stride, offset++, 1);
    if (mAnimatedMask & BaseAnimation::TextFill) {
        pointAttribute(gl, location++, 4, stride, offset, 1);
        offset += 4;
    }
    if (strokeAnimated()) pointAttribute(gl, location, 4, stride, offset, 1);
    gl->glBindVertexArray(0);
    gl->glBindBuffer(GL_ARRAY_BUFFER, 0);

    const std::string vertex =
        "attribute vec2 position;\nattribute vec4 offset_scale;\nattribute vec4 affine_1;\n"
        "attribute vec2 affine_2;\n" +
        attributeDeclarations() +
        "void main() {\n"
        "    uv = position * offset_scale.zw + offset_scale.xy;\n"
        "    vec2 v = vec2(affine_1.x * position.x + affine_1.y * position.y + affine_1.z,\n"
        "                  affine_1.w * position.x + affine_2.x * position.y + affine_2.y);\n"
        "    vec2 vertex = vec2(v.x - offset.x - sourceSize.x * 0.5,\n"
        "                       sourceSize.y * 0.5 - (v.y - offset.y));\n"
        "    gl_Position = projection * vec4(vertex, 0.0, 1.0);\n" +
        varyingAssignments() + "}\n";
    mShader = std::make_unique<GLShader>(vertex, fragmentSource());
    mShader->bindAttribute("position", 0);
    mShader->bindAttribute("offset_scale", 1);
    mShader->bindAttribute("affine_1", 2);
    mShader->bindAttribute("affine_2", 3);
    bindOptionalAttributes(4);
    mShaderKey = shaderKey();
}

// ---- drawing ----

void TextSourceProvider::uploadAtlasTexture() {
    OpenGLSuite* gl = readyOpenGLSuite();
    // The texture is reused until the text is dirty; animation alone moves quads and leaves the
    // glyph images as they are.
    if (!gl || (mGlyphTexture != 0 && !(mDirtyBits & DirtyText))) return;
    if (mGlyphTexture != 0) gl->glDeleteTextures(1, &mGlyphTexture);
    gl->glGenTextures(1, &mGlyphTexture);
    gl->glActiveTexture(GL_TEXTURE0);
    gl->glBindTexture(GL_TEXTURE_2D, mGlyphTexture);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Unpack settings are context state that other uploads may have changed. Rows of 4-byte pixels
    // are read tightly packed with these values.
    gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl->glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // The atlas words are B, G, R, A in memory: the stroke coverage (red
    // byte) arrives in blue, the fill coverage in alpha.
    gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(mAtlas->width()),
                     static_cast<GLsizei>(mAtlas->height()), 0, GL_RGBA, GL_UNSIGNED_BYTE, mAtlas->pixels());
    gl->glBindTexture(GL_TEXTURE_2D, 0);
}

void TextSourceProvider::setUniforms(int width, int height, int x, int y) {
    mShader->setTexture("texture", GL_TEXTURE_2D, mGlyphTexture, 0);
    mShader->setUniformMatrix4fv("projection", mProjection.data(), 1);
    mShader->setUniform2f("sourceSize", static_cast<float>(width), static_cast<float>(height));
    mShader->setUniform2f("offset", static_cast<float>(x), static_cast<float>(y));
    // The names set here follow the choices in fragmentSource: a value that is not animated is a
    // plain uniform, while an animated one leaves the builder's colour as the fallback under its
    // default name.
    if (!(mAnimatedMask & BaseAnimation::Opacity)) mShader->setUniform1f("alpha", 1.0f);
    const Color fill(mBuilder->fillColor());
    const Color stroke(mBuilder->strokeColor());
    mShader->setUniformColor((mAnimatedMask & BaseAnimation::TextFill) ? "default_fill" : "fill_color", fill);
    if (stroked()) mShader->setUniformColor(strokeAnimated() ? "default_stroke" : "stroke_color", stroke);
}

void TextSourceProvider::drawGlyphs(int width, int height, int x, int y) {
    OpenGLSuite* gl = readyOpenGLSuite();
    // Uploading comes first because it creates the buffers that createShaders records in the
    // vertex array.
    uploadVertices();
    if (shaderOutdated()) createShaders();
    mShader->use();
    setUniforms(width, height, x, y);
    gl->glBindVertexArray(mVertexArray);
    gl->glDrawArraysInstanced(GL_TRIANGLE_FAN, 0, 4, mCharacterCount);
    gl->glBindVertexArray(0);
    mShader->unuse();
}

bool TextSourceProvider::uploadTexture(RenderManager* /*context*/, GLTexture& texture) {
    if (mDirtyBits == 0) {
        // Before the first destination exists, the caller's texture is left untouched.
        if (mDestination) texture = mDestination->texture();
        return true;
    }
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl) return false;
    const int x = static_cast<int>(std::floor(mBounds.x()));
    const int y = static_cast<int>(std::floor(mBounds.y()));
    int w = static_cast<int>(std::ceil(mBounds.width()));
    int h = static_cast<int>(std::ceil(mBounds.height()));
    if (w == 0) w = kEmptySide;
    if (h == 0) h = kEmptySide;
    const int limit = maxTextureSize(gl);
    // The mapping stays 1:1 from the top-left corner, so clamping does not shrink the text but
    // cuts it off at the right or bottom.
    if (w > limit || h > limit) {
        logWarn("TextSourceProvider: text of %d x %d clamped to %d", w, h, limit);
        w = std::min(w, limit);
        h = std::min(h, limit);
    }
    if (!mDestination || mDestination->width() != w || mDestination->height() != h) {
        // The old destination is released before the new one is created, so the two never exist at
        // once.
        mDestination.reset();
        mDestination = std::make_unique<GLRenderDestination>(w, h);
    }
    // Text space maps 1:1 onto the destination's pixels, centred.
    const float halfW = static_cast<float>(w) / 2.0f;
    const float halfH = static_cast<float>(h) / 2.0f;
    mProjection.setToOrtho(-halfW, halfW, halfH, -halfH, -1.0f, 100.0f);

    GLFrameBufferManager* buffers = contextFrameBuffers(mRenderManager);
    if (buffers)
        buffers->push(mDestination.get());
    else
        mDestination->bind();
    gl->glClearColor(1.0f, 1.0f, 1.0f, 0.0f);
    gl->glClear(GL_COLOR_BUFFER_BIT);
    bool drawn = false;
    if (mAtlas && !mBounds.isEmpty() && mCharacterCount > 0) {
        uploadAtlasTexture();
        gl->glEnable(GL_BLEND);
        // Alpha has its own factors so that coverage accumulates: two overlapping layers of 0.5
        // give 0.5 + 0.5 * 0.5 = 0.75, not the 0.5 that the colour factors would yield.
        gl->glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        drawGlyphs(w, h, x, y);
        drawn = true;
    }
    texture = mDestination->texture();
    if (buffers)
        buffers->pop(false);
    else
        gl->glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Cleared only after drawing, because uploadAtlasTexture and shaderOutdated still read the
    // bits. The early return without OpenGL leaves them set, so the next call tries again.
    mDirtyBits = 0;
    mChanges.clear();
    return drawn;
}

}  // namespace KYVideoEngine::Core
