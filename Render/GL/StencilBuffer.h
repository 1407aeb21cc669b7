#pragma once

#include <cstdint>

#include "Render/GL/GLBase.h"

namespace KYVideoEngine::Core {

// A stencil renderbuffer (GL_STENCIL_INDEX8) of a fixed size, which mask passes
// attach to their targets; pooled by GLFrameBufferManager.
class StencilBuffer : public GLBase {
public:
    static constexpr uint32_t kNoRenderbuffer = 0xFFFFFFFFu;

    // Makes the renderbuffer; the renderbuffer binding is left as it was. A
    // side past the driver's largest texture is held to it, as its target's
    // is; the asked size is the one it matches.
    StencilBuffer(int width, int height);
    ~StencilBuffer() override;
    StencilBuffer(const StencilBuffer&) = delete;
    StencilBuffer& operator=(const StencilBuffer&) = delete;

    bool matches(int width, int height) const { return width == mWidth && height == mHeight; }
    // The renderbuffer name; kNoRenderbuffer while there is none.
    uint32_t id() const { return mId; }
    int width() const { return mWidth; }
    int height() const { return mHeight; }

private:
    uint32_t mId = kNoRenderbuffer;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
};

}  // namespace KYVideoEngine::Core
