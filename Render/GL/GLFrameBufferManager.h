#pragma once

#include <cstddef>
#include <vector>

#include "Render/GL/GLBase.h"

namespace KYVideoEngine::Core {

class GLRenderDestination;
class StencilBuffer;

// The stack of bound destinations of a render root (its top is the
// framebuffer GL draws into; with an empty stack, framebuffer 0) and a pool of
// stencil buffers for reuse. Every push is paired with a pop by the same
// caller, so the stack is empty between frames.
class GLFrameBufferManager : public GLBase {
public:
    GLFrameBufferManager();
    // Deletes the pooled stencil buffers and the destinations that pushNew made
    // and that are still on the stack; pushed destinations of others stay
    // theirs.
    ~GLFrameBufferManager() override;
    GLFrameBufferManager(const GLFrameBufferManager&) = delete;
    GLFrameBufferManager& operator=(const GLFrameBufferManager&) = delete;

    // Binds the destination (viewport included) and puts it on top.
    void push(GLRenderDestination* destination);
    // A new destination of that size with its own framebuffer and texture,
    // bound and put on top; it belongs to the caller once popped.
    GLRenderDestination* pushNew(int width, int height);
    // Removes the top (deleting it when destroy is set) and binds the one below,
    // or framebuffer 0 when the stack is now empty. Returns the removed one
    // (only a sign that something was popped when it was deleted), or null
    // when the stack was empty.
    GLRenderDestination* pop(bool destroy = false);
    // The top, or null.
    GLRenderDestination* current() const;
    size_t depth() const { return mStack.size(); }

    // A pooled buffer of exactly that size, taken out of the pool, or a new one.
    StencilBuffer* acquireStencilBuffer(int width, int height);
    // Puts the buffer into the pool unless it is there already; null is ignored.
    void releaseStencilBuffer(StencilBuffer* buffer);
    size_t pooledStencilBuffers() const { return mStencilPool.size(); }

private:
    struct Entry {
        GLRenderDestination* destination;
        bool madeHere;
    };

    std::vector<Entry> mStack;
    std::vector<StencilBuffer*> mStencilPool;
};

}  // namespace KYVideoEngine::Core
