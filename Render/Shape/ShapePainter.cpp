/*
 * Issues the GL calls that put one cache's vertices on screen. setup() takes the mode and the
 * cover quad's place from the cache, and draw() picks a routine by that mode. Both fills mark the
 * stencil with the fans while colour writes are off, then share coverAndFinish(), which tests the
 * stencil to paint fringe and cover. setUniforms() also binds the drawable's vertex buffer and its
 * attributes, so it has to run before the draw calls. A fill ends with the stencil test off, the
 * colour mask open and both attribute arrays disabled.
 */
#include "Render/Shape/ShapePainter.h"

#include <algorithm>

#include "Render/Core/Mat4.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/Shape/Brush.h"
#include "Render/Shape/BrushShader.h"
#include "Render/Shape/DrawableShape.h"
#include "Render/Shape/ShapeFillCache.h"
#include "Render/Shape/ShapeStrokeCache.h"

namespace KYVideoEngine::Core {
namespace {

// Six floats per vertex, 24 bytes: three for the position, then three coordinates starting at byte
// 12.
constexpr GLsizei kStride = 6 * sizeof(float);
const void* const kPositionOffset = reinterpret_cast<const void*>(0);
const void* const kCoordOffset = reinterpret_cast<const void*>(3 * sizeof(float));

// glVertexAttribPointer records the buffer bound at the time of the call, so the wanted buffer
// must be bound to GL_ARRAY_BUFFER first.
void setVertexPointers(OpenGLSuite* gl) {
    gl->glEnableVertexAttribArray(0);
    gl->glEnableVertexAttribArray(1);
    gl->glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kStride, kPositionOffset);
    gl->glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, kStride, kCoordOffset);
}

}  // namespace

// mAntiAlias is declared before mPaintProgram and is therefore initialised first; the program key
// is built from it.
ShapePainter::ShapePainter(Brush* brush, DrawableShape* drawable, bool isFill)
    : RenderPass(drawable->owner(), false, 0, 0),
      mDrawable(drawable),
      mAntiAlias(drawable->antiAlias()),
      mBrush(brush),
      mPaintProgram(BrushShader::create(BrushShader::keyFor(brush, mAntiAlias))),
      mStencilProgram(BrushShader::create(BrushShader::kStencil)),
      mFragValues(9, 0.0f) {
    setup(isFill);
}

ShapePainter::~ShapePainter() {
    delete mPaintProgram;
    delete mStencilProgram;
    if (mCoverBuffer != 0) {
        if (OpenGLSuite* gl = readyOpenGLSuite()) gl->glDeleteBuffers(1, &mCoverBuffer);
    }
}

int ShapePainter::countVertices(const std::vector<PathCache>& paths) {
    int total = 0;
    for (const PathCache& path : paths) total += path.fillCount + path.strokeCount;
    return total;
}

// Keeps pointers to the cache's path list and range, but copies of the mode, multiplier, empty
// flag and cover place. Those copies go stale when the cache is rebuilt.
void ShapePainter::setup(bool isFill) {
    ShapeCache* cache = isFill ? static_cast<ShapeCache*>(mDrawable->fillCache())
                               : static_cast<ShapeCache*>(mDrawable->strokeCache());
    // Half the stroke plus a fringe, in pixels: a width of 4 with pixel size and fringe of 0.5
    // gives (2 + 0.5) / 0.5 = 5.
    mStrokeMult =
        isFill ? 1.0f : (cache->strokeWidth() * 0.5f + cache->fringeWidth()) / mDrawable->pixelSize();
    mPaths = &cache->paths();
    if (mPaths->empty()) {
        mEmpty = true;
        mRange = nullptr;
        return;
    }
    mEmpty = false;
    mRange = cache->range();
    if (!isFill) {
        mMode = kModeStroke;
        mEmpty = countVertices(*mPaths) == 0;
        return;
    }
    mMode = mPaths->size() == 1 && mPaths->front().convex ? kModeConvexFill : kModeFill;
    // The plain fill counts its quad, so its total is never 0; a convex fill is empty when its
    // path has no vertices.
    const int total = countVertices(*mPaths) + (mMode == kModeFill ? 6 : 0);
    if (total == 0) {
        mEmpty = true;
        return;
    }
    const PathCache& last = mPaths->back();
    // The quad follows the last path's strip. Without anti-aliasing that strip's offset and count
    // are both 0, so the end of the fan run is used: a single path of 4 points puts the quad at 4.
    mCoverOffset = last.strokeOffset + last.strokeCount;
    if (mCoverOffset == 0) mCoverOffset = last.fillOffset + last.fillCount;
    mCoverCount = 6;
}

void ShapePainter::draw(GLTexture /*input*/, const TimeUnit& /*time*/) {
    if (mEmpty || !mRange) return;
    switch (mMode) {
        case kModeConvexFill:
            drawConvexFill();
            break;
        case kModeStroke:
            drawStroke();
            break;
        default:
            drawFill();
            break;
    }
}

void ShapePainter::setUniforms(GLShader* program) {
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl) return;
    program->use();
    const Mat4 mvp = mDrawable->mvpMatrix();
    program->setUniformMatrix4fv("umvp", mvp.data(), 1);
    program->setUniform2f("viewPort", static_cast<float>(mDrawable->width(false)),
                          static_cast<float>(mDrawable->height(false)));
    const std::vector<Color>& colors = mBrush->colors();
    if (!colors.empty()) {
        // The programs hold 21 entries: never send more, and never read past
        // the brush's own lists.
        const size_t colorCount = std::min<size_t>(colors.size(), BrushShader::kArraySize);
        // The scratch grows but does not shrink, so later draws reuse it; the count passed below,
        // not its size, says how much is sent. Three colours fill 12 floats.
        if (mColorScratch.size() < 4 * colorCount) mColorScratch.resize(4 * colorCount);
        for (size_t i = 0; i < colorCount; ++i) {
            mColorScratch[4 * i] = colors[i].r();
            mColorScratch[4 * i + 1] = colors[i].g();
            mColorScratch[4 * i + 2] = colors[i].b();
            mColorScratch[4 * i + 3] = colors[i].a();
        }
        program->setUniform4fv("ucolors", mColorScratch.data(), static_cast<int>(colorCount));
        const std::vector<float>& offsets = mBrush->offsets();
        const size_t offsetCount = std::min<size_t>(offsets.size(), BrushShader::kArraySize);
        program->setUniform1fv("ucolorStops", offsets.data(), static_cast<int>(offsetCount));
    }
    Mat4 paintMatrix;
    // The program gets the inverse of the brush's transform, which leads from transformed
    // coordinates back to the brush's own.
    Mat4::invert(mBrush->transform(), paintMatrix);
    program->setUniformMatrix4fv("paintMat", paintMatrix.data(), 1);
    // Nine floats go out as three groups of three: extent and stroke multiplier; 0 and the complex
    // point; radius, stop count and 1. Their positions have to match what the shader reads.
    mFragValues[0] = mBrush->extent().x();
    mFragValues[1] = mBrush->extent().y();
    mFragValues[2] = mStrokeMult;
    mFragValues[3] = 0.0f;
    mFragValues[4] = mBrush->complexPoint().x();
    mFragValues[5] = mBrush->complexPoint().y();
    mFragValues[6] = mBrush->radius();
    mFragValues[7] = static_cast<float>(mBrush->stopCount());
    mFragValues[8] = 1.0f;
    program->setUniform3fv("ufrag", mFragValues.data(), 3);
    const GLTexture texture = mBrush->texture();
    program->setUniform1f("flip_tex", texture.isFlipped() ? -1.0f : 1.0f);
    program->setTexture("tex", GL_TEXTURE_2D, texture.id(), 0);
    mDrawable->vertexBuffer().bind();
    setVertexPointers(gl);
}

// Zero is the value the later tests compare with. GL_ALWAYS lets each fan fragment reach the
// stencil operation that the caller sets.
void ShapePainter::beginStencil(OpenGLSuite* gl) {
    gl->glEnable(GL_STENCIL_TEST);
    gl->glClearStencil(0);
    gl->glClear(GL_STENCIL_BUFFER_BIT);
    gl->glStencilMask(0xFF);
    gl->glStencilFunc(GL_ALWAYS, 0, 0xFF);
}

// Under GL_INVERT a pixel of an 8-bit stencil goes from 0 to 255 when covered once, back to 0 when
// covered twice and to 255 again the third time. This way fans that overlap or reach outside a
// concave outline still leave the right mark.
void ShapePainter::drawFans(OpenGLSuite* gl, int base) {
    for (const PathCache& path : *mPaths)
        gl->glDrawArrays(GL_TRIANGLE_FAN, base + path.fillOffset, path.fillCount);
}

void ShapePainter::drawFill() {
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl) return;
    const int base = mRange->start();
    beginStencil(gl);
    gl->glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    gl->glStencilOp(GL_KEEP, GL_KEEP, GL_INVERT);
    setUniforms(mStencilProgram);
    drawFans(gl, base);
    gl->glDisableVertexAttribArray(0);
    gl->glDisableVertexAttribArray(1);
    // The stencil must stop changing here, because the cover passes read it more than once.
    // setUniforms() enables the attribute arrays again for the second program.
    gl->glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    setUniforms(mPaintProgram);
    coverAndFinish(gl, base);
}

void ShapePainter::drawConvexFill() {
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl) return;
    const int base = mRange->start();
    beginStencil(gl);
    gl->glStencilOp(GL_KEEP, GL_KEEP, GL_INVERT);
    gl->glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    // One program serves both stages, so the uniforms are sent once, while colour writes are still
    // off for the fan.
    setUniforms(mPaintProgram);
    drawFans(gl, base);
    gl->glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    coverAndFinish(gl, base);
}

void ShapePainter::coverAndFinish(OpenGLSuite* gl, int base) {
    const bool inverted = mDrawable->isInverted();
    if (mAntiAlias) {
        // The fringe lands on the outer side of the edge (the inner side when inverted).
        gl->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        gl->glStencilFunc(inverted ? GL_NOTEQUAL : GL_EQUAL, 0, 0xFF);
        for (const PathCache& path : *mPaths)
            gl->glDrawArrays(GL_TRIANGLE_STRIP, base + path.strokeOffset, path.strokeCount);
    }
    // Colour without alpha on the side the shape does not show, full colour
    // and alpha on the side it does.
    gl->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    gl->glStencilFunc(inverted ? GL_NOTEQUAL : GL_EQUAL, 0, 0xFF);
    gl->glDrawArrays(GL_TRIANGLES, base + mCoverOffset, mCoverCount);
    gl->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl->glStencilFunc(inverted ? GL_EQUAL : GL_NOTEQUAL, 0, 0xFF);
    // When inverted, the visible side reaches past the cover quad to the edges of the output, so a
    // quad of that size takes its place.
    if (inverted) {
        drawFullOutputQuad(gl);
    } else {
        gl->glDrawArrays(GL_TRIANGLES, base + mCoverOffset, mCoverCount);
    }
    gl->glDisableVertexAttribArray(0);
    gl->glDisableVertexAttribArray(1);
    gl->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl->glDisable(GL_STENCIL_TEST);
}

// With the identity as matrix the quad spans -w/2..w/2 by -h/2..h/2 in clip
// space: the whole output.
void ShapePainter::drawFullOutputQuad(OpenGLSuite* gl) {
    const Mat4 identity;
    // This replaces the matrix sent by setUniforms(), and the lines below replace the bound
    // buffer, so the call has to stay the last draw of the fill. The next setUniforms() sets both
    // again.
    mPaintProgram->setUniformMatrix4fv("umvp", identity.data(), 1);
    if (mCoverBuffer == 0) gl->glGenBuffers(1, &mCoverBuffer);
    gl->glBindBuffer(GL_ARRAY_BUFFER, mCoverBuffer);
    const int width = mDrawable->width(false);
    const int height = mDrawable->height(false);
    // The quad only changes with the output's size: sent again only then.
    if (width != mCoverWidth || height != mCoverHeight) {
        const float w = static_cast<float>(width);
        const float h = static_cast<float>(height);
        const float quad[6][6] = {
            {0, 0, 0, 0.5f, 1, 1}, {w, 0, 0, 0.5f, 1, 1}, {0, h, 0, 0.5f, 1, 1},
            {w, 0, 0, 0.5f, 1, 1}, {w, h, 0, 0.5f, 1, 1}, {0, h, 0, 0.5f, 1, 1},
        };
        gl->glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
        mCoverWidth = width;
        mCoverHeight = height;
    }
    setVertexPointers(gl);
    gl->glDrawArrays(GL_TRIANGLES, 0, 6);
}

void ShapePainter::drawStroke() {
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl) return;
    const int base = mRange->start();
    setUniforms(mPaintProgram);
    // Each path is a strip of its own, so no triangles link one path's end to the next one's
    // start; a count of 0 draws nothing.
    for (const PathCache& path : *mPaths)
        gl->glDrawArrays(GL_TRIANGLE_STRIP, base + path.strokeOffset, path.strokeCount);
    gl->glDisableVertexAttribArray(0);
    gl->glDisableVertexAttribArray(1);
}

}  // namespace KYVideoEngine::Core
