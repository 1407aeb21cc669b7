/*
 * Holds a resizable run of bytes from the C allocator, with mData and mSize always changed
 * together. The editing methods change the length through setSize, whose realloc may move the
 * bytes, so pointers into the block do not outlast a resize. The copy and bit methods never
 * resize: they clip to the bytes that exist. A failed allocation throws std::bad_alloc.
 */
#include "Render/Audio/ByteBlock.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace KYVideoEngine::Audio {

namespace {

// size must be above 0: for 0 the allocator may return null, which would be taken for a failure.
uint8_t* allocate(size_t size, bool zero) {
    void* block = zero ? std::calloc(size, 1) : std::malloc(size);
    if (!block) throw std::bad_alloc();
    return static_cast<uint8_t*>(block);
}

}  // namespace

ByteBlock::ByteBlock(size_t size, bool zero) {
    if (size > 0) {
        mData = allocate(size, zero);
        mSize = size;
    }
}

ByteBlock::ByteBlock(const void* data, size_t size) : ByteBlock(size) {
    if (data && size > 0) std::memcpy(mData, data, size);
}

ByteBlock::ByteBlock(const ByteBlock& other) : ByteBlock(other.mData, other.mSize) {}

ByteBlock::ByteBlock(ByteBlock&& other) noexcept
    : mData(std::exchange(other.mData, nullptr)), mSize(std::exchange(other.mSize, 0)) {}

ByteBlock& ByteBlock::operator=(const ByteBlock& other) {
    if (this != &other) {
        // The copy is made first, so if its allocation throws this block keeps its bytes.
        ByteBlock copy(other);
        swap(copy);
    }
    return *this;
}

ByteBlock& ByteBlock::operator=(ByteBlock&& other) noexcept {
    // The old allocation goes with the temporary, after the other's is taken.
    ByteBlock taken(std::move(other));
    // Moving a block to itself works too: taken holds its bytes and the swap hands them back.
    swap(taken);
    return *this;
}

ByteBlock::~ByteBlock() {
    std::free(mData);
}

bool ByteBlock::matches(const void* data, size_t size) const {
    return size == mSize && (size == 0 || std::memcmp(data, mData, size) == 0);
}

void ByteBlock::setSize(size_t size, bool zero) {
    if (size == mSize) return;
    if (size == 0) {
        clear();
        return;
    }
    if (!mData) {
        mData = allocate(size, zero);
    } else {
        void* grown = std::realloc(mData, size);
        // A failed realloc leaves the old allocation valid, and mData and mSize still describe it.
        if (!grown) throw std::bad_alloc();
        mData = static_cast<uint8_t*>(grown);
        if (zero && size > mSize) std::memset(mData + mSize, 0, size - mSize);
    }
    mSize = size;
}

void ByteBlock::ensureSize(size_t size, bool zero) {
    if (mSize < size) setSize(size, zero);
}

void ByteBlock::clear() {
    std::free(mData);
    mData = nullptr;
    mSize = 0;
}

void ByteBlock::fill(uint8_t byte) {
    if (mSize > 0) std::memset(mData, byte, mSize);
}

// data must not point into this block, since setSize may move the bytes before they are copied;
// the same holds for assign and insert.
void ByteBlock::append(const void* data, size_t count) {
    if (count == 0) return;
    if (count > SIZE_MAX - mSize) throw std::bad_alloc();
    const size_t oldSize = mSize;
    setSize(oldSize + count);
    std::memcpy(mData + oldSize, data, count);
}

void ByteBlock::assign(const void* data, size_t count) {
    if (count == 0) return;
    setSize(count);
    std::memcpy(mData, data, count);
}

void ByteBlock::insert(const void* data, size_t count, size_t position) {
    if (count == 0) return;
    if (count > SIZE_MAX - mSize) throw std::bad_alloc();
    position = std::min(position, mSize);
    const size_t oldSize = mSize;
    setSize(oldSize + count);
    // The tail moves before the new bytes go in, or they would overwrite it. Inserting 3 bytes at
    // 4 into a block of 10 moves bytes 4 to 9 up to 7 to 12 and fills 4 to 6.
    std::memmove(mData + position + count, mData + position, oldSize - position);
    std::memcpy(mData + position, data, count);
}

void ByteBlock::removeRange(size_t start, size_t count) {
    // Compared with the bytes left, as start + count could overflow. In a block of 10, start 6
    // with count 100 leaves 6 bytes.
    if (start >= mSize || count >= mSize - start) {
        // Cutting at a start beyond the end grows the block: with zeros, not
        // with whatever the allocator hands back.
        setSize(start, true);
    } else if (count > 0) {
        std::memmove(mData + start, mData + start + count, mSize - start - count);
        setSize(mSize - count);
    }
}

void ByteBlock::copyIn(const void* source, int offset, size_t count) {
    const uint8_t* from = static_cast<const uint8_t*>(source);
    size_t at = 0;
    if (offset < 0) {
        // Widened before the sign change, since the lowest int has no positive counterpart. With
        // offset -3 and count 6, the first 3 source bytes are dropped and the other 3 land at 0.
        const size_t skipped = size_t(-int64_t(offset));
        if (skipped >= count) return;
        from += skipped;
        count -= skipped;
    } else {
        at = size_t(offset);
    }
    if (at >= mSize) return;
    count = std::min(count, mSize - at);
    if (count > 0) std::memcpy(mData + at, from, count);
}

// Writes all count bytes of dest, with zeros where the block has none: for a block of 8, offset -2
// and count 12 give 2 zeros, the 8 bytes and 2 more zeros.
void ByteBlock::copyOut(void* dest, int offset, size_t count) const {
    uint8_t* to = static_cast<uint8_t*>(dest);
    size_t at = 0;
    if (offset < 0) {
        const size_t before = std::min(size_t(-int64_t(offset)), count);
        std::memset(to, 0, before);
        to += before;
        count -= before;
    } else {
        at = size_t(offset);
    }
    if (count == 0) return;
    const size_t available = at < mSize ? mSize - at : 0;
    if (count > available) {
        std::memset(to + available, 0, count - available);
        count = available;
    }
    if (count > 0) std::memcpy(to, mData + at, count);
}

void ByteBlock::swap(ByteBlock& other) noexcept {
    std::swap(mData, other.mData);
    std::swap(mSize, other.mSize);
}

// Bits count from the lowest of each byte upwards, and a field may span bytes: 4 bits of value 11
// at bit 6 put 3 into the top two bits of byte 0 and 2 into the lowest two of byte 1. value must
// fit in bitCount bits, as it is not masked. Bits beyond the block's end are dropped.
void ByteBlock::setBits(size_t bitStart, int bitCount, uint32_t value) {
    if (bitCount < 1 || bitCount > 32) return;
    // Set bits of keep are the bits left alone. 64 bits wide, so that the
    // bits above the field stay kept however far it is shifted down.
    uint64_t keep = ~((uint64_t(1) << bitCount) - 1);
    size_t byte = bitStart / 8;
    int bitOffset = int(bitStart % 8);
    int bitsLeft = bitCount;
    while (bitsLeft > 0 && byte < mSize) {
        const int bitsThisTime = std::min(bitsLeft, 8 - bitOffset);
        const uint64_t below = (uint64_t(1) << bitOffset) - 1;
        const uint8_t keepMask = uint8_t((keep << bitOffset) | below);
        mData[byte] = uint8_t((mData[byte] & keepMask) | uint8_t(value << bitOffset));
        ++byte;
        bitsLeft -= bitsThisTime;
        value >>= bitsThisTime;
        keep >>= bitsThisTime;
        bitOffset = 0;
    }
}

// Gathers the field in the order setBits lays it down, lowest bits first. Bits beyond the end read
// as 0, and a 32-bit field with its top bit set comes back negative.
int ByteBlock::getBits(size_t bitStart, int bitCount) const {
    if (bitCount < 1 || bitCount > 32) return 0;
    uint32_t result = 0;
    size_t byte = bitStart / 8;
    int bitOffset = int(bitStart % 8);
    int bitsDone = 0;
    while (bitsDone < bitCount && byte < mSize) {
        const int bitsThisTime = std::min(bitCount - bitsDone, 8 - bitOffset);
        const uint32_t mask = (0xFFu >> (8 - bitsThisTime)) << bitOffset;
        result |= ((mData[byte] & mask) >> bitOffset) << bitsDone;
        bitsDone += bitsThisTime;
        bitOffset = 0;
        ++byte;
    }
    return int(result);
}

}  // namespace KYVideoEngine::Audio
