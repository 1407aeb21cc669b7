/*
 * Builds typed reads on the one raw read a subclass supplies. The integer readers go through
 * readExactly, and a short or failed read gives 0; the float readers reuse the bits of the integer
 * ones and so share that rule. skip and readLarge loop over read instead, since one read may bring
 * less than was asked for.
 */
#include "Render/Audio/InputStream.h"

#include <algorithm>
#include <bit>
#include <memory>
#include <new>

#include "Render/Audio/ByteBlock.h"
#include "Render/Audio/MemoryOutputStream.h"

namespace KYVideoEngine::Audio {

namespace {

constexpr int64_t kSkipBufferBytes = 16384;
// The largest read of readLarge: 7 x 2^28 bytes, which fits an int.
constexpr size_t kLargeReadBytes = 1879048192;

template <typename Unsigned>
Unsigned fromLittleEndian(const uint8_t* bytes) {
    Unsigned value = 0;
    // Each byte is widened before the shift, so the high bytes of a 64-bit value are not lost:
    // 0x34, 0x12 give 0x1234.
    for (size_t i = 0; i < sizeof(Unsigned); ++i) value |= Unsigned(bytes[i]) << (8 * i);
    return value;
}

}  // namespace

bool InputStream::readExactly(void* dest, int count) {
    return read(dest, count) == count;
}

char InputStream::readInt8() {
    char value = 0;
    return readExactly(&value, 1) ? value : 0;
}

bool InputStream::readBool() {
    return readInt8() != 0;
}

short InputStream::readInt16() {
    uint8_t bytes[2];
    return readExactly(bytes, 2) ? short(fromLittleEndian<uint16_t>(bytes)) : short(0);
}

int InputStream::readInt32() {
    uint8_t bytes[4];
    return readExactly(bytes, 4) ? int(fromLittleEndian<uint32_t>(bytes)) : 0;
}

int64_t InputStream::readInt64() {
    uint8_t bytes[8];
    return readExactly(bytes, 8) ? int64_t(fromLittleEndian<uint64_t>(bytes)) : 0;
}

float InputStream::readFloat32() {
    return std::bit_cast<float>(readInt32());
}

double InputStream::readFloat64() {
    return std::bit_cast<double>(readInt64());
}

int InputStream::readPackedInt32() {
    const uint8_t header = uint8_t(readInt8());
    if (header == 0) return 0;
    const int count = header & 0x7F;
    if (count > 4) return 0;
    // Bytes that are not sent stay zero. For example 0x82, 0x2C, 0x01 announces two magnitude
    // bytes, 0x012C = 300, with the sign bit set: -300.
    uint8_t bytes[4] = {0, 0, 0, 0};
    if (!readExactly(bytes, count)) return 0;
    const uint32_t magnitude = fromLittleEndian<uint32_t>(bytes);
    return int((header & 0x80) ? 0u - magnitude : magnitude);
}

int64_t InputStream::readIntoBlock(ByteBlock& dest, int64_t maxBytes) {
    // Destroying the stream on return trims dest to its content, which takes back the spare room
    // left by growing.
    MemoryOutputStream out(dest, true);
    return out.writeFromStream(*this, maxBytes);
}

void InputStream::skip(int64_t count) {
    if (count <= 0) return;
    const int bufferBytes = int(std::min(count, kSkipBufferBytes));
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[size_t(bufferBytes)]);
    if (!buffer) return;
    while (count > 0 && !atEnd()) {
        const int got = read(buffer.get(), int(std::min<int64_t>(count, bufferBytes)));
        if (got <= 0) break;
        count -= got;
    }
}

int64_t InputStream::remainingBytes() {
    const int64_t length = totalLength();
    return length >= 0 ? length - tell() : length;
}

int64_t InputStream::readLarge(void* dest, size_t count) {
    char* to = static_cast<char*>(dest);
    int64_t total = 0;
    while (count > 0) {
        const int got = read(to + total, int(std::min(count, kLargeReadBytes)));
        // A failure drops the count of the earlier reads, though their bytes are already in dest.
        if (got < 0) return got;
        if (got == 0) break;
        count -= size_t(got);
        total += got;
    }
    return total;
}

}  // namespace KYVideoEngine::Audio
