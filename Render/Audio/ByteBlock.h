#pragma once

#include <cstddef>
#include <cstdint>

namespace KYVideoEngine::Audio {

// A heap block of bytes exactly as large as its size (size 0: no
// allocation), with editing operations. How fast a block grows is the
// writer's business (MemoryOutputStream). A failed allocation throws
// std::bad_alloc and leaves the block as it was.
class ByteBlock {
public:
    ByteBlock() = default;
    // size bytes, cleared when zero is true, else uninitialised.
    explicit ByteBlock(size_t size, bool zero = false);
    // A copy of size bytes of data (uninitialised when data is null).
    ByteBlock(const void* data, size_t size);
    ByteBlock(const ByteBlock& other);
    ByteBlock(ByteBlock&& other) noexcept;
    ByteBlock& operator=(const ByteBlock& other);
    ByteBlock& operator=(ByteBlock&& other) noexcept;
    ~ByteBlock();

    bool matches(const void* data, size_t size) const;
    bool operator==(const ByteBlock& other) const { return matches(other.mData, other.mSize); }
    bool operator!=(const ByteBlock& other) const { return !(*this == other); }

    // Keeps the old bytes that fit; with zero the new tail is cleared. Size
    // 0 frees the block.
    void setSize(size_t size, bool zero = false);
    // setSize, only when the block is smaller.
    void ensureSize(size_t size, bool zero = false);
    void clear();
    void fill(uint8_t byte);
    void append(const void* data, size_t count);
    // The block becomes a copy of count bytes; count 0 leaves it as it was.
    void assign(const void* data, size_t count);
    // At position (clamped to the size), moving the bytes from there up.
    void insert(const void* data, size_t count, size_t position);
    // A range reaching the end (or beyond) cuts the block at start, which
    // grows it with zero bytes when start lies beyond the size.
    void removeRange(size_t start, size_t count);
    // count bytes of source to offset, cut to the block; a negative offset
    // skips that many source bytes.
    void copyIn(const void* source, int offset, size_t count);
    // count bytes from offset to dest; dest bytes before the block (negative
    // offset) or after it are cleared.
    void copyOut(void* dest, int offset, size_t count) const;
    void swap(ByteBlock& other) noexcept;

    // bitCount (1 to 32) bits of value from bit bitStart on, bit 0 being the
    // lowest bit of byte 0. Bits of value above bitCount are merged as they
    // are. Other bit counts change nothing.
    void setBits(size_t bitStart, int bitCount, uint32_t value);
    // bitCount (1 to 32) bits from bitStart; other bit counts give 0.
    int getBits(size_t bitStart, int bitCount) const;

    uint8_t* data() { return mData; }
    const uint8_t* data() const { return mData; }
    size_t size() const { return mSize; }
    bool isEmpty() const { return mSize == 0; }

private:
    uint8_t* mData = nullptr;
    size_t mSize = 0;
};

}  // namespace KYVideoEngine::Audio
