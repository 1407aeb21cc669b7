#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace KYVideoEngine::Core {

// An effect's own array buffer for geometry that it rebuilds (a mesh, a
// grown quad): made on first use, refilled with GL_DYNAMIC_DRAW, deleted by
// the destructor or release (with the GL context current). A copy starts
// without one, so a clone never shares the buffer of its source.
class EffectVertexBuffer {
public:
    EffectVertexBuffer() = default;
    EffectVertexBuffer(const EffectVertexBuffer& other);
    EffectVertexBuffer& operator=(const EffectVertexBuffer&) = delete;
    ~EffectVertexBuffer();

    // Makes the buffer when there is none; false without a loaded GL table.
    bool create();
    // Makes it when needed, binds it to GL_ARRAY_BUFFER and fills it with
    // the floats; the binding stays.
    void upload(const float* data, size_t count);
    void upload(const std::vector<float>& data) { upload(data.data(), data.size()); }
    // Binds it to GL_ARRAY_BUFFER (0 while there is none).
    void bind() const;
    void release();

    // 0 while there is none.
    uint32_t buffer() const { return mBuffer; }

private:
    uint32_t mBuffer = 0;
};

}  // namespace KYVideoEngine::Core
