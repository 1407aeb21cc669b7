/*
 * Collects written bytes in a block or in fixed memory, told apart by whether mTarget is null.
 * write and writeFill go through reserve, which finds or makes the room and moves the position and
 * size; they then fill in the bytes. mPosition never exceeds mSize, while a block may be larger
 * than mSize until flush or the destructor trims a caller's block.
 */
#include "Render/Audio/MemoryOutputStream.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "Render/Audio/InputStream.h"

namespace KYVideoEngine::Audio {

namespace {

constexpr size_t kMaxExtraGrowth = 1048576;

// needed plus half of it (at most 1 MiB) plus 32, cut to a multiple of 32:
// always more than needed. Zero when that does not fit a size_t.
size_t grownSize(size_t needed) {
    // At least 32 is added and at most 31 cut off, so the result exceeds needed: 100 gives 100 +
    // 50 + 32 = 182, cut to 160.
    const size_t extra = std::min(needed / 2, kMaxExtraGrowth) + 32;
    if (needed > SIZE_MAX - extra) return 0;
    return (needed + extra) & ~size_t(31);
}

}  // namespace

MemoryOutputStream::MemoryOutputStream(size_t initialSize) : mTarget(&mOwnBlock) {
    mOwnBlock.setSize(initialSize, false);
}

MemoryOutputStream::MemoryOutputStream(ByteBlock& target, bool append) : mTarget(&target) {
    // Without append the content starts empty, so old bytes of the caller's block beyond what gets
    // written go at the next trim.
    if (append) mPosition = mSize = target.size();
}

MemoryOutputStream::MemoryOutputStream(void* buffer, size_t capacity)
    : mExternal(static_cast<uint8_t*>(buffer)), mCapacity(capacity) {}

MemoryOutputStream::~MemoryOutputStream() {
    trimExternalBlock();
}

const void* MemoryOutputStream::data() const {
    if (!mTarget) return mExternal;
    if (mTarget->size() > mSize) mTarget->data()[mSize] = 0;
    return mTarget->data();
}

void MemoryOutputStream::reset() {
    mPosition = 0;
    mSize = 0;
}

void MemoryOutputStream::preallocate(size_t bytes) {
    // One byte more than asked for, since reserve grows a block that would be filled exactly.
    if (mTarget && bytes < SIZE_MAX) mTarget->ensureSize(bytes + 1);
}

ByteBlock MemoryOutputStream::toBlock() const {
    return ByteBlock(data(), mSize);
}

void MemoryOutputStream::flush() {
    trimExternalBlock();
}

void MemoryOutputStream::trimExternalBlock() {
    if (mTarget && mTarget != &mOwnBlock) mTarget->setSize(mSize, false);
}

bool MemoryOutputStream::seek(int64_t position) {
    if (position < 0) {
        mPosition = mSize;
        return true;
    }
    if (uint64_t(position) > mSize) return false;
    mPosition = size_t(position);
    return true;
}

uint8_t* MemoryOutputStream::reserve(size_t count) {
    if (count > SIZE_MAX - mPosition) return nullptr;
    const size_t needed = mPosition + count;
    uint8_t* destination = nullptr;
    if (mTarget) {
        // Growing on equality too keeps a spare byte for the zero that data() writes after the
        // content.
        if (needed >= mTarget->size()) {
            const size_t grown = grownSize(needed);
            if (grown == 0) return nullptr;
            try {
                mTarget->ensureSize(grown);
            } catch (const std::bad_alloc&) {
                return nullptr;
            }
        }
        // Taken only now, since growing may move the block's bytes.
        destination = mTarget->data() + mPosition;
    } else {
        if (needed > mCapacity) return nullptr;
        destination = mExternal + mPosition;
    }
    // Position and size change only after every check has passed, so a failed write leaves the
    // stream as it was.
    mPosition = needed;
    // Overwriting inside the content keeps its size: 20 bytes at position 10 of 100 give position
    // 30, size 100.
    mSize = std::max(mSize, mPosition);
    return destination;
}

bool MemoryOutputStream::write(const void* data, size_t count) {
    if (count == 0) return true;
    uint8_t* destination = reserve(count);
    if (!destination) return false;
    std::memcpy(destination, data, count);
    return true;
}

bool MemoryOutputStream::writeFill(uint8_t byte, size_t count) {
    if (count == 0) return true;
    uint8_t* destination = reserve(count);
    if (!destination) return false;
    std::memset(destination, byte, count);
    return true;
}

int64_t MemoryOutputStream::writeFromStream(InputStream& source, int64_t maxBytes) {
    const int64_t available = source.remainingBytes();
    if (available > 0) {
        if (maxBytes < 0 || maxBytes > available) maxBytes = available;
        if (mTarget) {
            // Only a hint: when the room cannot be had, the writes grow (or
            // fail) one by one.
            try {
                if (uint64_t(maxBytes) < SIZE_MAX - mTarget->size())
                    preallocate(mTarget->size() + size_t(maxBytes));
            } catch (const std::bad_alloc&) {
            }
        }
    }
    return OutputStream::writeFromStream(source, maxBytes);
}

}  // namespace KYVideoEngine::Audio
