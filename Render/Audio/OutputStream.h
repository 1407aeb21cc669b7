#pragma once

#include <cstddef>
#include <cstdint>

namespace KYVideoEngine::Audio {

class ByteBlock;
class InputStream;
class MemoryOutputStream;

// A destination of bytes with typed writers over one raw write. Numbers are
// written little-endian.
class OutputStream {
public:
    OutputStream() = default;
    virtual ~OutputStream() = default;
    OutputStream(const OutputStream&) = delete;
    OutputStream& operator=(const OutputStream&) = delete;

    virtual void flush() = 0;
    virtual bool seek(int64_t position) = 0;
    virtual int64_t tell() = 0;
    // False when the bytes could not all be written.
    virtual bool write(const void* data, size_t count) = 0;

    virtual bool writeInt8(char value);
    virtual bool writeBool(bool value);
    virtual bool writeInt16(short value);
    virtual bool writeInt32(int value);
    virtual bool writeInt64(int64_t value);
    virtual bool writeFloat32(float value);
    virtual bool writeFloat64(double value);
    // count times the byte; false at the first failure.
    virtual bool writeFill(uint8_t byte, size_t count);
    // A header byte holding the number of magnitude bytes (0 to 4), bit 7 set
    // for a negative value, then the magnitude's bytes from the lowest up.
    virtual bool writePackedInt32(int value);
    // Up to maxBytes (negative: all) of source, through an 8 KiB buffer, until
    // it reads nothing more or a write fails. Returns the bytes written.
    virtual int64_t writeFromStream(InputStream& source, int64_t maxBytes);
};

// The whole block, or the stream's written content; nothing when empty.
OutputStream& operator<<(OutputStream& stream, const ByteBlock& block);
OutputStream& operator<<(OutputStream& stream, const MemoryOutputStream& content);

}  // namespace KYVideoEngine::Audio
