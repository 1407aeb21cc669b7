#pragma once

#include <cstddef>
#include <cstdint>

namespace KYVideoEngine::Core {

// A GL buffer object that one effect owns: made on the first upload (with
// the GL context current), deleted by the destructor. A copy starts without
// one, so an effect's clone never shares the buffer of its source.
class EffectBuffer {
public:
    EffectBuffer() = default;
    EffectBuffer(const EffectBuffer& other);
    EffectBuffer& operator=(const EffectBuffer&) = delete;
    ~EffectBuffer();

    // Binds the buffer to target (GL_ARRAY_BUFFER or GL_ELEMENT_ARRAY_BUFFER)
    // and replaces its contents with bytes of data; the buffer stays bound.
    // False without a GL table.
    bool upload(uint32_t target, const void* data, size_t bytes, uint32_t usage);
    // Makes the buffer when there is none; false without a GL table.
    bool create();
    // Binds it to target (0 unbinds the target when there is no buffer yet).
    void bind(uint32_t target) const;

    // 0 until the first create or upload.
    uint32_t name() const { return mName; }

private:
    uint32_t mName = 0;
};

}  // namespace KYVideoEngine::Core
