/*
 * Serves reads from a byte range by copying from mPosition on. The position stays within 0 to
 * mDataSize in every method, so the subtractions for what is left cannot wrap.
 */
#include "Render/Audio/MemoryInputStream.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace KYVideoEngine::Audio {

MemoryInputStream::MemoryInputStream(const void* data, size_t size, bool keepCopy)
    : mData(static_cast<const uint8_t*>(data)), mDataSize(size) {
    if (keepCopy) {
        mCopy = ByteBlock(data, size);
        mData = mCopy.data();
    }
}

MemoryInputStream::MemoryInputStream(const ByteBlock& block, bool keepCopy)
    : MemoryInputStream(block.data(), block.size(), keepCopy) {}

// mCopy is declared first and so initialised first; mData and mDataSize then describe the block
// taken over, not the moved-from argument.
MemoryInputStream::MemoryInputStream(ByteBlock&& block)
    : mCopy(std::move(block)), mData(mCopy.data()), mDataSize(mCopy.size()) {}

int MemoryInputStream::read(void* dest, int count) {
    if (count <= 0 || mPosition >= mDataSize) return 0;
    const size_t n = std::min(size_t(count), mDataSize - mPosition);
    std::memcpy(dest, mData + mPosition, n);
    mPosition += n;
    return int(n);
}

bool MemoryInputStream::seek(int64_t position) {
    mPosition = position <= 0 ? 0 : size_t(std::min<uint64_t>(uint64_t(position), mDataSize));
    return true;
}

void MemoryInputStream::skip(int64_t count) {
    if (count <= 0) return;
    // Comparing with what is left first keeps position plus count from overflowing.
    const uint64_t left = mDataSize - mPosition;
    seek(uint64_t(count) >= left ? int64_t(mDataSize) : int64_t(mPosition) + count);
}

}  // namespace KYVideoEngine::Audio
