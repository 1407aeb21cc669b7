#pragma once

#include <cstdint>
#include <memory>

#include "Render/Audio/InputStream.h"

namespace KYVideoEngine::Audio {

// Reads another stream through a buffer of at least 256 bytes (a source
// known to be shorter gets one of its own length, at least 32). A refill
// keeps the last 128 buffered bytes when the position lies among them, so
// short reads near the buffer's end do not seek the source. When the buffer
// cannot be allocated every read gives 0.
class BufferedInputStream : public InputStream {
public:
    static constexpr int kMinimumBufferSize = 256;
    static constexpr int kShortSourceMinimum = 32;
    static constexpr int64_t kOverlap = 128;

    BufferedInputStream(InputStream* source, int bufferSize, bool ownsSource);
    // Not owned: the source must outlive this stream.
    BufferedInputStream(InputStream& source, int bufferSize);
    ~BufferedInputStream() override;

    int bufferSize() const { return mBufferSize; }
    // The byte at the position, not consumed; 0 when none is left.
    char peekByte();

    int64_t totalLength() override { return mSource->totalLength(); }
    bool atEnd() override;
    int read(void* dest, int count) override;
    int64_t tell() override { return mPosition; }
    // Moves the position only (not below 0); the next read fetches.
    bool seek(int64_t position) override;

private:
    // Makes the buffer hold the position; false when the source fails.
    bool fill();

    InputStream* mSource;
    std::unique_ptr<InputStream> mOwnedSource;
    int mBufferSize;
    int64_t mPosition;
    int64_t mBufferedEnd = 0;
    int64_t mBufferStart;
    std::unique_ptr<char[]> mBuffer;
};

}  // namespace KYVideoEngine::Audio
