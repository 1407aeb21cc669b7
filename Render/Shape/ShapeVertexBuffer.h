#pragma once

#include <cstdint>
#include <vector>

#include "Render/Core/CacheableObject.h"
#include "Render/Core/Range.h"
#include "Render/GL/GLBase.h"
#include "Render/Shape/ShapeBufferVertex.h"

namespace KYVideoEngine::Core {

// All triangle vertices of one drawable shape: a CPU array tiled without gaps
// by the blocks (Ranges, owned by the geometry caches) in allocation order,
// mirrored in one GL array buffer. The GL buffer is made on the first bind and
// re-uploaded whole, once, on the first bind after a change.
class ShapeVertexBuffer : public CacheableObject, public GLBase {
public:
    static constexpr uint32_t kNoBuffer = 0xFFFFFFFFu;

    ShapeVertexBuffer();
    // Deletes the GL buffer when one was made; the context must be current.
    ~ShapeVertexBuffer() override;
    ShapeVertexBuffer(const ShapeVertexBuffer&) = delete;
    ShapeVertexBuffer& operator=(const ShapeVertexBuffer&) = delete;

    // Places a block of r's length at the end.
    void allocate(Range* r);
    // Removes the block (the blocks behind it move down); r keeps its values.
    // A block that is not allocated is ignored.
    void release(Range* r);
    // Binds the GL buffer to GL_ARRAY_BUFFER, making and uploading it as needed.
    void bind();
    // Uploads the whole array to the bound buffer.
    void rebuildCache() override;
    // Marks the buffer changed; null (and a log line) outside the array.
    ShapeBufferVertex* vertexAt(int i);
    // Copies floatCount floats from vertex index on; refused (with a log line)
    // when they would run past the array.
    void write(int index, const void* data, int floatCount);
    int floatCount() const { return static_cast<int>(mShaderVerts.size()) * 6; }
    int vertexCount() const { return static_cast<int>(mShaderVerts.size()); }
    // Empties both arrays; the GL copy stays as it was.
    void clear();

    std::vector<ShapeBufferVertex>& vertices() { return mShaderVerts; }
    const std::vector<Range*>& ranges() const { return mRanges; }
    uint32_t buffer() const { return mBuffer; }

private:
    std::vector<ShapeBufferVertex> mShaderVerts;
    std::vector<Range*> mRanges;
    uint32_t mBuffer = kNoBuffer;
};

}  // namespace KYVideoEngine::Core
