/*
 * Brings rendered pixels to the CPU while drawing goes on, through a ring of pixel pack buffers
 * with a fence for each read. begin starts a copy and queues its buffer index and fence in
 * mPending; finishOldest takes the front entry, waits for its fence, maps the buffer and passes
 * the bytes on, so results arrive in the order they were begun.
 */
#include "Render/GL/PixelReadback.h"

#include "Render/GL/OpenGLSuite.h"
#include "Render/log/corelog.h"

namespace KYVideoEngine::Core {
namespace {

// A read that has not landed after this long is given up (a driver that
// lost the context, say) rather than waited for without end.
constexpr GLuint64 kWaitSliceNanos = 1000000000ull;
// 30 slices of 1,000,000,000 ns make a wait of up to about 30 seconds.
constexpr int kWaitSlices = 30;

// GL_RGBA with GL_FLOAT gives 4 * 4 = 16; formats and types not named here count as one channel
// and one byte.
size_t bytesPerPixel(GLenum format, GLenum type) {
    const size_t channels = format == GL_RGBA || format == GL_BGRA ? 4 : format == GL_RGB ? 3 : 1;
    const size_t channelBytes = type == GL_UNSIGNED_SHORT ? 2 : type == GL_FLOAT ? 4 : 1;
    return channels * channelBytes;
}

bool waitFor(OpenGLSuite* gl, GLsync fence) {
    GLbitfield flags = GL_SYNC_FLUSH_COMMANDS_BIT;
    for (int slice = 0; slice < kWaitSlices; ++slice) {
        const GLenum state = gl->glClientWaitSync(fence, flags, kWaitSliceNanos);
        if (state == GL_ALREADY_SIGNALED || state == GL_CONDITION_SATISFIED) return true;
        if (state == GL_WAIT_FAILED) break;
        // The first wait has already flushed the fence to the GPU, so later slices only wait.
        flags = 0;
    }
    logWarn("PixelReadback: a read-back did not land");
    return false;
}

}  // namespace

PixelReadback::PixelReadback(int width, int height, GLenum format, GLenum type, int depth)
    : mWidth(width),
      mHeight(height),
      mFormat(format),
      mType(type),
      mBytes(width > 0 && height > 0
                 ? static_cast<size_t>(width) * static_cast<size_t>(height) * bytesPerPixel(format, type)
                 : 0) {
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl || mBytes == 0 || depth <= 0) return;
    mBuffers.assign(static_cast<size_t>(depth), 0);
    gl->glGenBuffers(depth, mBuffers.data());
    for (GLuint buffer : mBuffers) {
        gl->glBindBuffer(GL_PIXEL_PACK_BUFFER, buffer);
        gl->glBufferData(GL_PIXEL_PACK_BUFFER, static_cast<GLsizeiptr>(mBytes), nullptr, GL_STREAM_READ);
    }
    gl->glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    if (gl->glGetError() != GL_NO_ERROR) {
        logWarn("PixelReadback: no buffers for %d x %d read-backs", width, height);
        gl->glDeleteBuffers(depth, mBuffers.data());
        mBuffers.clear();
    }
}

PixelReadback::~PixelReadback() {
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl) return;
    for (const Pending& pending : mPending) gl->glDeleteSync(pending.fence);
    if (!mBuffers.empty()) gl->glDeleteBuffers(static_cast<GLsizei>(mBuffers.size()), mBuffers.data());
}

bool PixelReadback::begin() {
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl || !isValid() || isFull()) return false;
    const size_t buffer = mNext;
    gl->glBindBuffer(GL_PIXEL_PACK_BUFFER, mBuffers[buffer]);
    // Rows must be packed without padding to match mBytes: three GL_RGB byte pixels take 9 bytes,
    // while the default alignment of 4 would pad a row to 12.
    gl->glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // With a pack buffer bound, the null pointer means offset 0 in that buffer.
    gl->glReadPixels(0, 0, mWidth, mHeight, mFormat, mType, nullptr);
    gl->glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    GLsync fence = gl->glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    // Nothing is queued and mNext stays put, so the next begin uses the same buffer again.
    if (!fence) return false;
    // The copy starts now, while the caller goes on drawing.
    gl->glFlush();
    mPending.push_back(Pending{buffer, fence});
    mNext = (mNext + 1) % mBuffers.size();
    return true;
}

bool PixelReadback::finishOldest(const std::function<void(const uint8_t*, size_t)>& take) {
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl || mPending.empty()) return false;
    const Pending pending = mPending.front();
    // Removed before the wait, so a read that fails is dropped and not tried again.
    mPending.pop_front();
    const bool landed = waitFor(gl, pending.fence);
    gl->glDeleteSync(pending.fence);
    if (!landed) return false;
    gl->glBindBuffer(GL_PIXEL_PACK_BUFFER, mBuffers[pending.buffer]);
    const void* bytes =
        gl->glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0, static_cast<GLsizeiptr>(mBytes), GL_MAP_READ_BIT);
    if (bytes) {
        // The mapping ends right after this call, so take must copy whatever it wants to keep.
        take(static_cast<const uint8_t*>(bytes), mBytes);
        gl->glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
    }
    gl->glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    return bytes != nullptr;
}

}  // namespace KYVideoEngine::Core
