#pragma once

#include <cstddef>
#include <cstdint>

namespace KYVideoEngine::Audio {

class ByteBlock;

// A source of bytes with typed readers over one raw read. Numbers are read
// little-endian; a value that cannot be read whole reads as 0 (callers that
// care look at atEnd or the position).
class InputStream {
public:
    InputStream() = default;
    virtual ~InputStream() = default;
    InputStream(const InputStream&) = delete;
    InputStream& operator=(const InputStream&) = delete;

    // Negative when the stream cannot tell.
    virtual int64_t totalLength() = 0;
    virtual bool atEnd() = 0;
    // Bytes read into dest, 0 at the end.
    virtual int read(void* dest, int count) = 0;

    virtual char readInt8();
    virtual bool readBool();
    virtual short readInt16();
    virtual int readInt32();
    virtual int64_t readInt64();
    virtual float readFloat32();
    virtual double readFloat64();
    // The form OutputStream::writePackedInt32 writes; a header that counts
    // more than 4 bytes reads as 0 and consumes only itself.
    virtual int readPackedInt32();
    // Appends up to maxBytes (negative: all) to dest; returns the bytes
    // appended.
    virtual int64_t readIntoBlock(ByteBlock& dest, int64_t maxBytes);
    virtual int64_t tell() = 0;
    virtual bool seek(int64_t position) = 0;
    // Reads and drops count bytes (stopping at the end).
    virtual void skip(int64_t count);

    // Total length minus the position, or the negative total length when the
    // stream cannot tell.
    int64_t remainingBytes();
    // count bytes in reads that fit an int; a failed read's negative result
    // is returned as it is.
    int64_t readLarge(void* dest, size_t count);

private:
    // Whether all count bytes came.
    bool readExactly(void* dest, int count);
};

}  // namespace KYVideoEngine::Audio
