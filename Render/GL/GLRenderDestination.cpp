/*
 * Wraps one framebuffer and its colour texture, creating or adopting each and deleting only what
 * it owns. The colour texture is attached lazily: mAttached records whether it is in place, bind
 * attaches it when it is not, and a detaching texture call or setTexture clears the flag. Extra
 * attachments are recorded by point in mAttachments, so they can later be cleared by their own
 * kind.
 */
#include "Render/GL/GLRenderDestination.h"

#include "Render/GL/EmptyTexture.h"
#include "Render/GL/GLLimits.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/log/corelog.h"

namespace KYVideoEngine::Core {
namespace {

void attachAt(OpenGLSuite* gl, GLenum point, GLuint id, bool isTexture) {
    if (isTexture) {
        gl->glFramebufferTexture2D(GL_FRAMEBUFFER, point, GL_TEXTURE_2D, id, 0);
    } else {
        gl->glFramebufferRenderbuffer(GL_FRAMEBUFFER, point, GL_RENDERBUFFER, id);
    }
}

}  // namespace

// The size is held before anything is created, because the texture made below takes the held size;
// the requested one lives on only in the warning.
GLRenderDestination::GLRenderDestination(int width, int height, int textureId, bool ownsTexture, int fboId)
    : mWidth(width), mHeight(height), mOwnsTexture(ownsTexture), mExternalFbo(fboId >= 0) {
    OpenGLSuite* gl = readyOpenGLSuite();
    // Its viewport and its texture: never past what the driver can take.
    if (gl && holdTextureSize(gl, mWidth, mHeight)) {
        logWarn("GLRenderDestination: %d x %d is past the driver's largest texture; held to %d x %d", width,
                height, mWidth, mHeight);
    }
    if (mExternalFbo) {
        mFbo = static_cast<uint32_t>(fboId);
    } else if (gl) {
        gl->glGenFramebuffers(1, &mFbo);
    }
    if (textureId >= 0 || mExternalFbo) {
        // With an external framebuffer, a textureId of -1 becomes 0xFFFFFFFF here, which is
        // kNoTexture, so no texture is made or deleted for it.
        mTexture = static_cast<uint32_t>(textureId);
    } else {
        mOwnsTexture = true;
        if (gl) mTexture = createEmptyTexture(gl, mWidth, mHeight);
    }
}

GLRenderDestination::~GLRenderDestination() {
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl) return;
    deleteOwnedTexture();
    if (mFbo != 0 && !mExternalFbo) {
        GLint bound = 0;
        gl->glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        // Unbinds only this framebuffer, so a binding made by another pass outlives the deletion.
        if (static_cast<uint32_t>(bound) == mFbo) gl->glBindFramebuffer(GL_FRAMEBUFFER, 0);
        gl->glDeleteFramebuffers(1, &mFbo);
    }
    // Extra attachments belong to whoever lent them.
}

void GLRenderDestination::deleteOwnedTexture() {
    // 0 and all bits set mean that there is no texture of ours to delete.
    if (!mOwnsTexture || mTexture == 0 || mTexture == kNoTexture) return;
    if (OpenGLSuite* gl = readyOpenGLSuite()) gl->glDeleteTextures(1, &mTexture);
}

void GLRenderDestination::bind() {
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl) return;
    gl->glBindFramebuffer(GL_FRAMEBUFFER, mFbo);
    if (!mAttached && !mExternalFbo) {
        gl->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mTexture, 0);
        mAttached = true;
    }
    if (gl->glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        logWarn("framebuffer incomplete:%d", static_cast<int>(mFbo));
    }
    gl->glViewport(0, 0, mWidth, mHeight);
}

GLTexture GLRenderDestination::texture(bool detach) {
    if (detach && mAttached && !mExternalFbo) {
        if (OpenGLSuite* gl = readyOpenGLSuite()) {
            GLint bound = 0;
            // Detaching needs this framebuffer bound, so the caller's binding is saved and put
            // back afterwards.
            gl->glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
            gl->glBindFramebuffer(GL_FRAMEBUFFER, mFbo);
            gl->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
            gl->glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
            mAttached = false;
        }
    }
    return GLTexture(mTexture, false);
}

void GLRenderDestination::setTexture(uint32_t textureId, bool owns, bool attachNow) {
    // Runs before the fields change, because it reads the old texture name and its ownership from
    // them.
    deleteOwnedTexture();
    mTexture = textureId;
    mOwnsTexture = owns;
    mAttached = false;
    if (!attachNow) return;
    if (OpenGLSuite* gl = readyOpenGLSuite()) {
        gl->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mTexture, 0);
        mAttached = true;
    }
}

void GLRenderDestination::attach(Attachment point, int32_t id, bool isTexture) {
    // Clears an earlier occupant with the call for its own kind, texture or renderbuffer, before
    // its record is overwritten.
    detach(point);
    mAttachments[point] = {id, isTexture};
    if (OpenGLSuite* gl = readyOpenGLSuite()) {
        attachAt(gl, static_cast<GLenum>(point), static_cast<GLuint>(id), isTexture);
    }
}

// Attaching id 0 empties the point, and the recorded kind picks the matching GL call. A point
// without a record is left alone.
void GLRenderDestination::detach(Attachment point) {
    auto found = mAttachments.find(point);
    if (found == mAttachments.end()) return;
    if (OpenGLSuite* gl = readyOpenGLSuite())
        attachAt(gl, static_cast<GLenum>(point), 0, found->second.second);
    mAttachments.erase(found);
}

// Both points are emptied first, so one that other lacks does not keep its old attachment here.
// The ids are shared, not duplicated, and neither destination deletes them.
void GLRenderDestination::copyAttachments(const GLRenderDestination& other) {
    detach(Attachment::Depth);
    detach(Attachment::Stencil);
    const auto attachments = other.mAttachments;
    for (const auto& [point, entry] : attachments) attach(point, entry.first, entry.second);
}

}  // namespace KYVideoEngine::Core
