/*
 * Keeps the packed Y'CbCr planes of a video frame in one texture and draws them as RGB into the
 * texture the layers show. An upload replaces the planes and marks a conversion as pending. It
 * converts at once unless pass-through is on; then the RGBA pixels stay stale until convertPending
 * runs.
 */
#include "Render/Media/SourcePlanes.h"

#include "Render/GL/EmptyTexture.h"
#include "Render/GL/GLBindingKeeper.h"
#include "Render/GL/GLRenderDestination.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/GL/YuvUnpackPass.h"
#include "Render/Media/YuvPlanes.h"

namespace KYVideoEngine::Core {
namespace {

uint32_t makeTexture(OpenGLSuite* gl, int width, int height, GLint filter) {
    return createEmptyTexture(gl, width, height, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, filter);
}

}  // namespace

SourcePlanes::SourcePlanes() = default;

SourcePlanes::~SourcePlanes() {
    release();
}

void SourcePlanes::release() {
    mTarget.reset();
    mUnpack.reset();
    if (mPlanes.id() != 0) {
        if (OpenGLSuite* gl = readyOpenGLSuite()) {
            GLuint id = mPlanes.id();
            gl->glDeleteTextures(1, &id);
        }
    }
    // Clearing the name makes a repeated release harmless: it finds id 0 and deletes nothing.
    mPlanes = GLTexture();
    mPending = false;
}

void SourcePlanes::upload(const uint8_t* packed, const Yuv420Layout& layout, const YuvColorSpace& colour,
                          GLTexture& rgba, int32_t& width, int32_t& height) {
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl || !packed || !layout.isValid()) return;
    if (mPlanes.id() == 0 || !(layout == mLayout)) {
        if (mPlanes.id() != 0) {
            GLuint id = mPlanes.id();
            gl->glDeleteTextures(1, &id);
        }
        // Nearest, because neighbouring texels hold packed samples that filtering would blend.
        mPlanes = GLTexture(makeTexture(gl, layout.texelWidth(), layout.rows(), GL_NEAREST), false);
    }
    mLayout = layout;
    mColour = colour;
    // RGBA texels take 4 bytes, so alignment 4 adds no padding; a row length left by other code
    // would skew the rows.
    gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl->glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    gl->glActiveTexture(GL_TEXTURE0);
    gl->glBindTexture(GL_TEXTURE_2D, mPlanes.id());
    gl->glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, layout.texelWidth(), layout.rows(), GL_RGBA, GL_UNSIGNED_BYTE,
                        packed);
    gl->glBindTexture(GL_TEXTURE_2D, 0);
    // The RGBA texture the layers show keeps its name; its pixels follow.
    if (rgba.id() == 0 || width != layout.width || height != layout.height) {
        if (rgba.id() != 0) {
            GLuint id = rgba.id();
            gl->glDeleteTextures(1, &id);
        }
        // Linear, as every picture the layers scale.
        rgba = GLTexture(makeTexture(gl, layout.width, layout.height, GL_LINEAR), true);
        // GL may hand the deleted name out again, so the id comparison in convert could miss the
        // change and keep a target made for the old texture.
        mTarget.reset();
    }
    width = layout.width;
    height = layout.height;
    mPending = true;
    if (!mPassThrough) convert(rgba);
}

void SourcePlanes::convertPending(GLTexture rgba) {
    // Repeated calls for one frame draw once, since convert clears the flag after drawing.
    if (mPending) convert(rgba);
}

void SourcePlanes::convert(GLTexture rgba) {
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl || rgba.id() == 0) return;
    const GLBindingKeeper keep(gl);
    if (!mTarget || mTarget->texture(false).id() != rgba.id())
        mTarget = std::make_unique<GLRenderDestination>(mLayout.width, mLayout.height,
                                                        static_cast<int>(rgba.id()), false, -1);
    if (!mUnpack) mUnpack = std::make_unique<YuvUnpackPass>();
    mTarget->bind();
    mUnpack->draw(mPlanes, mLayout, YuvPlanes::toRgb(mColour));
    mPending = false;
}

}  // namespace KYVideoEngine::Core
