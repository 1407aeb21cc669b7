#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include <GL/gl.h>

namespace KYVideoEngine::Core {

// Reads pictures back from the framebuffer bound at the time, through a
// ring of pixel buffer objects: begin() only asks GL for the copy, which
// lands while the caller draws the next frames, and finishOldest() waits
// for the oldest copy and hands its bytes over. Pictures come back in the
// order they were begun. Every call needs the GL context current; the
// reader deletes its buffers and fences when it goes.
class PixelReadback {
public:
    // Rows of width pixels of the format and type (pack alignment 1), up to
    // depth reads in flight.
    PixelReadback(int width, int height, GLenum format, GLenum type, int depth);
    ~PixelReadback();
    PixelReadback(const PixelReadback&) = delete;
    PixelReadback& operator=(const PixelReadback&) = delete;

    // Whether the buffers could be made.
    bool isValid() const { return !mBuffers.empty(); }
    size_t pictureBytes() const { return mBytes; }
    size_t inFlight() const { return mPending.size(); }
    bool isFull() const { return mPending.size() >= mBuffers.size(); }

    // Starts reading the lower-left width by height pixels of the bound
    // framebuffer; false when every buffer is in flight or GL refused.
    bool begin();
    // Waits for the oldest read, hands its bytes to take (valid during the
    // call only) and frees its buffer; false when none is in flight or its
    // bytes could not be reached (take is then not called).
    bool finishOldest(const std::function<void(const uint8_t* bytes, size_t size)>& take);

private:
    struct Pending {
        size_t buffer;
        GLsync fence;
    };

    int mWidth;
    int mHeight;
    GLenum mFormat;
    GLenum mType;
    size_t mBytes;
    std::vector<GLuint> mBuffers;
    std::deque<Pending> mPending;
    size_t mNext = 0;
};

}  // namespace KYVideoEngine::Core
