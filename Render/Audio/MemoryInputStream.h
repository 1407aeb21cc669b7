#pragma once

#include <cstddef>
#include <cstdint>

#include "Render/Audio/ByteBlock.h"
#include "Render/Audio/InputStream.h"

namespace KYVideoEngine::Audio {

// Reads bytes in memory: the caller's (which must outlive the stream) or a
// private copy of them.
class MemoryInputStream : public InputStream {
public:
    MemoryInputStream(const void* data, size_t size, bool keepCopy);
    MemoryInputStream(const ByteBlock& block, bool keepCopy);
    // Reads the block it takes over.
    explicit MemoryInputStream(ByteBlock&& block);

    const void* data() const { return mData; }
    size_t dataSize() const { return mDataSize; }

    int64_t totalLength() override { return int64_t(mDataSize); }
    bool atEnd() override { return mPosition >= mDataSize; }
    int read(void* dest, int count) override;
    int64_t tell() override { return int64_t(mPosition); }
    // Clamped to the data; always true.
    bool seek(int64_t position) override;
    void skip(int64_t count) override;

private:
    ByteBlock mCopy;
    const uint8_t* mData = nullptr;
    size_t mDataSize = 0;
    size_t mPosition = 0;
};

}  // namespace KYVideoEngine::Audio
