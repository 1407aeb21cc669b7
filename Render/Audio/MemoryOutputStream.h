#pragma once

#include <cstddef>
#include <cstdint>

#include "Render/Audio/ByteBlock.h"
#include "Render/Audio/OutputStream.h"

namespace KYVideoEngine::Audio {

// Writes into a ByteBlock (its own or a caller's), growing it by half of what
// is needed (at most 1 MiB more) in multiples of 32 bytes, or into fixed
// caller memory, where a write that does not fit fails and changes nothing.
// A write the block cannot grow for fails the same way. The content is the
// bytes up to the highest position written.
class MemoryOutputStream : public OutputStream {
public:
    static constexpr size_t kDefaultInitialSize = 256;

    // Into its own block of initialSize (uninitialised) bytes.
    explicit MemoryOutputStream(size_t initialSize = kDefaultInitialSize);
    // Into the caller's block: after its bytes when append is true, else over
    // them from the start. Flushing or destroying the stream trims the block
    // to the content.
    MemoryOutputStream(ByteBlock& target, bool append);
    // Into capacity bytes of the caller's memory.
    MemoryOutputStream(void* buffer, size_t capacity);
    ~MemoryOutputStream() override;

    // The content. In a block larger than the content a zero byte is written
    // just past it, so that text content reads as a C string.
    const void* data() const;
    size_t size() const { return mSize; }
    // Empty again; the storage is kept.
    void reset();
    // Room for bytes (plus the terminating zero byte) in the block.
    void preallocate(size_t bytes);
    ByteBlock toBlock() const;

    void flush() override;
    // A position within the content; a negative one moves to its end,
    // one beyond it fails.
    bool seek(int64_t position) override;
    int64_t tell() override { return int64_t(mPosition); }
    bool write(const void* data, size_t count) override;
    bool writeFill(uint8_t byte, size_t count) override;
    int64_t writeFromStream(InputStream& source, int64_t maxBytes) override;

private:
    // Where count bytes go at the position (growing the block), and the
    // position and size moved past them; null when they do not fit.
    uint8_t* reserve(size_t count);
    void trimExternalBlock();

    ByteBlock* mTarget = nullptr;
    ByteBlock mOwnBlock;
    uint8_t* mExternal = nullptr;
    size_t mPosition = 0;
    size_t mSize = 0;
    size_t mCapacity = 0;
};

}  // namespace KYVideoEngine::Audio
