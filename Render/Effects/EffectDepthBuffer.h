#pragma once

#include <cstdint>

namespace KYVideoEngine::Core {

// A 24-bit depth renderbuffer that one effect owns: made on the first
// ensure (with the GL context current), its storage renewed whenever the
// size asked for changes, deleted by the destructor. A copy starts without
// one.
class EffectDepthBuffer {
public:
    EffectDepthBuffer() = default;
    EffectDepthBuffer(const EffectDepthBuffer& other);
    EffectDepthBuffer& operator=(const EffectDepthBuffer&) = delete;
    ~EffectDepthBuffer();

    // Storage of width by height; the renderbuffer binding is left as it
    // was. False without a GL table.
    bool ensure(int width, int height);

    uint32_t name() const { return mName; }
    int width() const { return mWidth; }
    int height() const { return mHeight; }

private:
    uint32_t mName = 0;
    int mWidth = 0;
    int mHeight = 0;
};

}  // namespace KYVideoEngine::Core
