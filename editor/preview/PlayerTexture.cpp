/*
 * Makes one linearly filtered, edge-clamped RGBA texture in whichever GL context is current and
 * deletes it when the count of references reaches zero. Both ends look the context up at that
 * moment, so the thread that drops the last reference needs one current too.
 */
#include "editor/preview/PlayerTexture.h"

#include <QDebug>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

namespace KYZUVideoEngine::Cutbench {

namespace {

QOpenGLFunctions* currentFunctions() {
    QOpenGLContext* context = QOpenGLContext::currentContext();
    return context ? context->functions() : nullptr;
}

}  // namespace

PlayerTexture::PlayerTexture(int width, int height) : mWidth(width), mHeight(height) {
    QOpenGLFunctions* gl = currentFunctions();
    if (!gl) {
        qWarning("PlayerTexture: no GL context is current; the %dx%d texture is not made", width, height);
        // The object still exists with its size set, but textureId() is 0.
        return;
    }
    gl->glActiveTexture(GL_TEXTURE0);
    gl->glGenTextures(1, &mTexture);
    gl->glBindTexture(GL_TEXTURE_2D, mTexture);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The null data pointer reserves storage without filling it; the pixels are undefined until
    // something is drawn.
    gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    gl->glBindTexture(GL_TEXTURE_2D, 0);
}

PlayerTexture::~PlayerTexture() {
    if (mTexture == 0) return;
    if (QOpenGLFunctions* gl = currentFunctions()) {
        gl->glDeleteTextures(1, &mTexture);
    } else {
        qWarning("PlayerTexture: no GL context is current; texture %u is left to its context", mTexture);
    }
}

void PlayerTexture::ref() {
    mRefCount.fetch_add(1, std::memory_order_relaxed);
}

void PlayerTexture::deref() {
    // fetch_sub returns the count before the decrement, so 1 means this was the last reference;
    // acquire-release makes the other threads' earlier writes visible to the delete.
    if (mRefCount.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

}  // namespace KYZUVideoEngine::Cutbench
