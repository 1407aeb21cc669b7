/*
 * Turns typed values into bytes and passes them to the virtual write, so a concrete stream
 * supplies only that call for its output. Integers go through one little-endian helper, and
 * floating-point values travel as the integer with the same bits. A failed write is reported
 * through the return value, and nothing here takes back bytes handed over before it.
 */
#include "Render/Audio/OutputStream.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>

#include "Render/Audio/ByteBlock.h"
#include "Render/Audio/InputStream.h"
#include "Render/Audio/MemoryOutputStream.h"

namespace KYVideoEngine::Audio {

namespace {

constexpr int kCopyBufferBytes = 8192;

// Shifting instead of copying memory makes the byte order independent of the host: the 16-bit
// value 0x1234 goes out as 34 12.
template <typename Unsigned>
bool writeLittleEndian(OutputStream& stream, Unsigned value) {
    uint8_t bytes[sizeof(Unsigned)];
    for (size_t i = 0; i < sizeof(Unsigned); ++i) bytes[i] = uint8_t(value >> (8 * i));
    return stream.write(bytes, sizeof bytes);
}

}  // namespace

bool OutputStream::writeInt8(char value) {
    return write(&value, 1);
}

bool OutputStream::writeBool(bool value) {
    return writeInt8(value ? 1 : 0);
}

bool OutputStream::writeInt16(short value) {
    return writeLittleEndian(*this, uint16_t(value));
}

bool OutputStream::writeInt32(int value) {
    return writeLittleEndian(*this, uint32_t(value));
}

bool OutputStream::writeInt64(int64_t value) {
    return writeLittleEndian(*this, uint64_t(value));
}

bool OutputStream::writeFloat32(float value) {
    return writeInt32(std::bit_cast<int32_t>(value));
}

bool OutputStream::writeFloat64(double value) {
    return writeInt64(std::bit_cast<int64_t>(value));
}

bool OutputStream::writeFill(uint8_t byte, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        if (!writeInt8(char(byte))) return false;
    }
    return true;
}

// Example: -300 has the magnitude 0x12C, so count is 2 and the bytes are 82 2C 01. Zero skips the
// loop and is written as the single byte 00.
bool OutputStream::writePackedInt32(int value) {
    // In unsigned arithmetic the most negative int has its magnitude 2^31.
    uint32_t magnitude = value < 0 ? 0u - uint32_t(value) : uint32_t(value);
    uint8_t bytes[5];
    int count = 0;
    while (magnitude > 0) {
        bytes[1 + count++] = uint8_t(magnitude);
        magnitude >>= 8;
    }
    bytes[0] = uint8_t(count | (value < 0 ? 0x80 : 0));
    return write(bytes, size_t(count) + 1);
}

int64_t OutputStream::writeFromStream(InputStream& source, int64_t maxBytes) {
    if (maxBytes < 0) maxBytes = std::numeric_limits<int64_t>::max();
    char buffer[kCopyBufferBytes];
    int64_t total = 0;
    while (maxBytes > 0) {
        const int wanted = int(std::min<int64_t>(maxBytes, kCopyBufferBytes));
        const int got = source.read(buffer, wanted);
        // A short read does not end the copy; only a result of zero or less does.
        if (got <= 0) break;
        // Bytes that could not be written are not counted as copied.
        if (!write(buffer, size_t(got))) break;
        maxBytes -= got;
        total += got;
    }
    return total;
}

// The write's result is dropped, so a caller that must detect failure has to call write itself.
OutputStream& operator<<(OutputStream& stream, const ByteBlock& block) {
    if (block.size() > 0) stream.write(block.data(), block.size());
    return stream;
}

OutputStream& operator<<(OutputStream& stream, const MemoryOutputStream& content) {
    if (content.size() > 0) stream.write(content.data(), content.size());
    return stream;
}

}  // namespace KYVideoEngine::Audio
