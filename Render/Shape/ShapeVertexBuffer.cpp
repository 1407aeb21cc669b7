/*
 * Edits work on the CPU array alone and mark the object dirty; bind() is where the GL side catches
 * up, creating the buffer if needed and letting ensureValid() call for the upload. Block positions
 * live in the callers' Range objects, so allocate() and release() rewrite their starts to keep the
 * array gapless.
 */
#include "Render/Shape/ShapeVertexBuffer.h"

#include <algorithm>
#include <cstring>

#include "Render/GL/OpenGLSuite.h"
#include "Render/log/corelog.h"

namespace KYVideoEngine::Core {

ShapeVertexBuffer::ShapeVertexBuffer() = default;

// An object that was never bound has no buffer id and makes no GL call here.
ShapeVertexBuffer::~ShapeVertexBuffer() {
    if (mBuffer == kNoBuffer) return;
    if (OpenGLSuite* gl = readyOpenGLSuite()) {
        gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
        gl->glDeleteBuffers(1, &mBuffer);
    }
}

void ShapeVertexBuffer::allocate(Range* r) {
    if (!r) return;
    // A negative length counts as zero, here and in release(), so such a block gets a start but
    // takes no room.
    const int32_t length = std::max(r->length(), 0);
    r->setStart(static_cast<int32_t>(mShaderVerts.size()));
    mShaderVerts.resize(mShaderVerts.size() + static_cast<size_t>(length));
    mRanges.push_back(r);
    markDirty();
}

void ShapeVertexBuffer::release(Range* r) {
    const auto found = std::find(mRanges.begin(), mRanges.end(), r);
    if (found == mRanges.end()) return;
    const int32_t length = std::max(r->length(), 0);
    // Blocks of 4, 6 and 3 vertices start at 0, 4 and 10; releasing the 6 moves the last one to 4.
    for (auto later = found + 1; later != mRanges.end(); ++later)
        (*later)->setStart((*later)->start() - length);
    mRanges.erase(found);
    // The loop above skipped r itself, so its start still points at the old place. Its length must
    // be the one it had in allocate(), or the wrong vertices go.
    const auto first = mShaderVerts.begin() + r->start();
    mShaderVerts.erase(first, first + length);
    markDirty();
}

void ShapeVertexBuffer::bind() {
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl) return;
    if (mBuffer == kNoBuffer) {
        gl->glGenBuffers(1, &mBuffer);
        // A new GL buffer has no storage, so it needs an upload even if the array has not changed
        // since the last one.
        markDirty();
    }
    // glBufferData fills whatever buffer is bound, so the bind must come before ensureValid().
    gl->glBindBuffer(GL_ARRAY_BUFFER, mBuffer);
    ensureValid();
}

void ShapeVertexBuffer::rebuildCache() {
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl) return;
    gl->glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mShaderVerts.size() * sizeof(ShapeBufferVertex)),
                     mShaderVerts.data(), GL_DYNAMIC_DRAW);
}

// Marks the buffer dirty up front because the caller writes through the pointer afterwards. The
// pointer lasts until the array is next resized.
ShapeBufferVertex* ShapeVertexBuffer::vertexAt(int i) {
    markDirty();
    if (i < 0 || static_cast<size_t>(i) >= mShaderVerts.size()) {
        logInfo("mShaderVerts out of range");
        return nullptr;
    }
    return &mShaderVerts[static_cast<size_t>(i)];
}

void ShapeVertexBuffer::write(int index, const void* data, int floatCount) {
    // Counted in floats, six per vertex, and in 64 bits so that a large index can't overflow.
    // Index 2 with 12 floats ends at 24, which needs at least 4 vertices.
    const int64_t end = static_cast<int64_t>(index) * 6 + floatCount;
    if (index < 0 || floatCount < 0 || !data || end > static_cast<int64_t>(mShaderVerts.size()) * 6) {
        logInfo("mShaderVerts out of range");
        return;
    }
    std::memcpy(reinterpret_cast<float*>(mShaderVerts.data()) + static_cast<size_t>(index) * 6, data,
                static_cast<size_t>(floatCount) * sizeof(float));
    markDirty();
}

void ShapeVertexBuffer::clear() {
    mShaderVerts.clear();
    mRanges.clear();
}

}  // namespace KYVideoEngine::Core
