/*
 * Keeps the GL framebuffer binding in step with a stack: a push binds what it adds, and a pop
 * rebinds what lies below. The stencil pool works apart from the stack; a buffer leaves it when
 * acquired and comes back through releaseStencilBuffer, after which the destructor deletes it.
 */
#include "Render/GL/GLFrameBufferManager.h"

#include <algorithm>

#include "Render/GL/GLRenderDestination.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/GL/StencilBuffer.h"

namespace KYVideoEngine::Core {

GLFrameBufferManager::GLFrameBufferManager() = default;

GLFrameBufferManager::~GLFrameBufferManager() {
    for (const Entry& entry : mStack) {
        if (entry.madeHere) delete entry.destination;
    }
    for (StencilBuffer* buffer : mStencilPool) delete buffer;
}

void GLFrameBufferManager::push(GLRenderDestination* destination) {
    if (!destination) return;
    destination->bind();
    mStack.push_back({destination, false});
}

GLRenderDestination* GLFrameBufferManager::pushNew(int width, int height) {
    auto* destination = new GLRenderDestination(width, height, -1, true, -1);
    destination->bind();
    mStack.push_back({destination, true});
    return destination;
}

GLRenderDestination* GLFrameBufferManager::pop(bool destroy) {
    if (mStack.empty()) return nullptr;
    GLRenderDestination* removed = mStack.back().destination;
    mStack.pop_back();
    // This deletes the destination whoever made it, so destroy is for callers that own the top.
    // The pointer returned afterwards must not be dereferenced.
    if (destroy) delete removed;
    if (!mStack.empty()) {
        mStack.back().destination->bind();
    } else if (OpenGLSuite* gl = readyOpenGLSuite()) {
        gl->glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    return removed;
}

GLRenderDestination* GLFrameBufferManager::current() const {
    return mStack.empty() ? nullptr : mStack.back().destination;
}

StencilBuffer* GLFrameBufferManager::acquireStencilBuffer(int width, int height) {
    auto found = std::find_if(mStencilPool.begin(), mStencilPool.end(),
                              [&](StencilBuffer* buffer) { return buffer->matches(width, height); });
    if (found == mStencilPool.end()) return new StencilBuffer(width, height);
    StencilBuffer* buffer = *found;
    // Out of the pool, the buffer cannot be handed to a second user while the first still holds
    // it.
    mStencilPool.erase(found);
    return buffer;
}

void GLFrameBufferManager::releaseStencilBuffer(StencilBuffer* buffer) {
    if (!buffer) return;
    // A second entry for the same buffer would hand it to two users and make the destructor delete
    // it twice.
    if (std::find(mStencilPool.begin(), mStencilPool.end(), buffer) != mStencilPool.end()) return;
    mStencilPool.push_back(buffer);
}

}  // namespace KYVideoEngine::Core
