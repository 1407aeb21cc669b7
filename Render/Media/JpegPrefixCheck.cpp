/*
 * Walks the marker segments of a JPEG up to its first scan and notes the Exif blocks whose
 * directories reach outside them. ofMemory and ofFile each wrap their input in a small byte reader
 * with the same operations, and the one scan loop is compiled for both. The ranges it gathers
 * count from the start of the stream, ascend and don't overlap, which lets without cut them out in
 * a single pass.
 */
#include "Render/Media/JpegPrefixCheck.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <set>

namespace KYVideoEngine::Core {
namespace {

// Directories of one Exif block that are checked, at most; a block of more
// is taken for a malformed one.
constexpr int kMaxDirectories = 64;

struct MemoryBytes {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    int get() { return at < size ? data[at++] : -1; }
    size_t position() const { return at; }
    bool read(std::vector<uint8_t>& out, size_t count) {
        // at never passes size, so the subtraction can't wrap; adding count to at instead could.
        if (count > size - at) return false;
        out.assign(data + at, data + at + count);
        at += count;
        return true;
    }
    void skip(size_t count) { at = count < size - at ? at + count : size; }
};

struct FileBytes {
    FILE* file;
    size_t at = 0;
    int get() {
        const int c = std::fgetc(file);
        if (c >= 0) ++at;
        return c;
    }
    size_t position() const { return at; }
    bool read(std::vector<uint8_t>& out, size_t count) {
        out.resize(count);
        const size_t got = std::fread(out.data(), 1, count, file);
        at += got;
        return got == count;
    }
    void skip(size_t count) {
        // Seeking past the end of a regular file succeeds, so a segment cut short there shows up
        // only at the next get(), which returns -1.
        if (count == 0 || std::fseek(file, static_cast<long>(count), SEEK_CUR) != 0) return;
        at += count;
    }
};

// Stuffed zero, TEM, the restart markers and start of image: no length follows, so reading one
// would swallow the bytes of the next marker.
bool hasNoLength(int marker) {
    return marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8);
}

// Bytes per value of a TIFF field type; 0 for a type that has none.
uint64_t typeSize(unsigned type) {
    switch (type) {
        case 1:  // byte
        case 2:  // ascii
        case 6:  // signed byte
        case 7:  // undefined
            return 1;
        case 3:  // short
        case 8:  // signed short
            return 2;
        case 4:   // long
        case 9:   // signed long
        case 11:  // float
        case 13:  // directory
            return 4;
        case 5:   // rational
        case 10:  // signed rational
        case 12:  // double
            return 8;
        default:
            return 0;
    }
}

bool pointsAtDirectory(unsigned tag) {
    return tag == 0x8769 || tag == 0x8825 || tag == 0xA005;
}

}  // namespace

template <class Bytes>
void JpegPrefixCheck::scan(Bytes& bytes) {
    if (bytes.get() != 0xFF || bytes.get() != 0xD8) return;
    mJpeg = true;
    int segments = 0;
    std::vector<uint8_t> body;
    for (;;) {
        int c = bytes.get();
        while (c >= 0 && c != 0xFF) c = bytes.get();
        size_t start = bytes.position() - 1;
        while (c == 0xFF) {
            // Moves on with each fill byte, so a noted range begins at the last 0xFF, directly
            // before the marker code.
            start = bytes.position() - 1;
            c = bytes.get();
        }
        // The first scan or the end: what comes before it is checked.
        if (c < 0 || c == 0xDA || c == 0xD9) return;
        if (hasNoLength(c)) continue;
        const int high = bytes.get();
        const int low = bytes.get();
        // Testing low is enough: once high has met the end, low is -1 too.
        if (low < 0) return;
        if (++segments > kMaxSegments) {
            mTooManySegments = true;
            return;
        }
        // The length counts its own two bytes: 0x01 0x0A is 266, so 264 bytes of body follow.
        // Lengths 0 and 1 are taken as an empty body.
        const size_t length = static_cast<size_t>(high << 8 | low);
        const size_t bodyLength = length >= 2 ? length - 2 : 0;
        if (c != 0xE1 || bodyLength < 6) {
            bytes.skip(bodyLength);
            continue;
        }
        if (!bytes.read(body, bodyLength)) return;
        if (std::memcmp(body.data(), "Exif\0\0", 6) == 0 &&
            !exifStructureFits(body.data() + 6, bodyLength - 6))
            mMalformedExif.emplace_back(start, 2 + length);
    }
}

JpegPrefixCheck JpegPrefixCheck::ofMemory(const uint8_t* data, size_t size) {
    JpegPrefixCheck check;
    // Null data becomes a stream of no bytes, so scan stops at its first get() and isJpeg() stays
    // false.
    MemoryBytes bytes{data ? data : reinterpret_cast<const uint8_t*>(""), data ? size : 0};
    check.scan(bytes);
    return check;
}

JpegPrefixCheck JpegPrefixCheck::ofFile(const std::string& path) {
    JpegPrefixCheck check;
    const std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file) return check;
    FileBytes bytes{file.get()};
    check.scan(bytes);
    return check;
}

std::string JpegPrefixCheck::without(const uint8_t* data, size_t size, const std::vector<Range>& segments) {
    std::string kept;
    kept.reserve(size);
    size_t at = 0;
    for (const Range& segment : segments) {
        // Ranges must ascend; one that starts inside the previous cut or beyond the data is
        // ignored. With size 100 and the range (20, 30), bytes 0 to 19 and 50 to 99 are kept.
        if (segment.first < at || segment.first > size) continue;
        kept.append(reinterpret_cast<const char*>(data) + at, segment.first - at);
        at = segment.second < size - segment.first ? segment.first + segment.second : size;
    }
    kept.append(reinterpret_cast<const char*>(data) + at, size - at);
    return kept;
}

bool JpegPrefixCheck::exifStructureFits(const uint8_t* tiff, size_t size) {
    if (!tiff || size < 8) return false;
    const bool little = tiff[0] == 'I' && tiff[1] == 'I';
    if (!little && !(tiff[0] == 'M' && tiff[1] == 'M')) return false;
    // Every read below is of bytes already known to lie inside.
    const auto u16 = [&](uint64_t at) {
        return little ? static_cast<unsigned>(tiff[at] | tiff[at + 1] << 8)
                      : static_cast<unsigned>(tiff[at] << 8 | tiff[at + 1]);
    };
    const auto u32 = [&](uint64_t at) {
        return little ? (static_cast<uint32_t>(u16(at + 2)) << 16 | u16(at))
                      : (static_cast<uint32_t>(u16(at)) << 16 | u16(at + 2));
    };
    if (u16(2) != 42) return false;
    std::vector<uint32_t> pending{u32(4)};
    std::set<uint32_t> visited;
    while (!pending.empty()) {
        // Offsets are widened to 64 bits, so the sums below can't wrap around and pass the size
        // checks.
        const uint64_t at = pending.back();
        pending.pop_back();
        // Directories may point back at each other; skipping the ones already seen is what ends
        // the loop.
        if (!visited.insert(static_cast<uint32_t>(at)).second) continue;
        if (static_cast<int>(visited.size()) > kMaxDirectories) return false;
        if (at + 2 > size) return false;
        const uint64_t count = u16(at);
        const uint64_t end = at + 2 + 12 * count;
        if (end > size) return false;
        for (uint64_t entry = at + 2; entry < end; entry += 12) {
            const unsigned tag = u16(entry);
            const unsigned type = u16(entry + 2);
            const uint64_t unit = typeSize(type);
            if (unit == 0) return false;
            // Values of up to 4 bytes sit in the entry itself. Five shorts take 10 bytes, so the
            // entry's last field is an offset, and offset + 10 must not exceed size.
            const uint64_t bytes = unit * u32(entry + 4);
            if (bytes > 4 && u32(entry + 8) + bytes > size) return false;
            if (pointsAtDirectory(tag) && (type == 4 || type == 13) && u32(entry + 4) >= 1 &&
                u32(entry + 8) != 0)
                pending.push_back(u32(entry + 8));
        }
        // A next-directory offset that the block has no room for counts as the end of the chain,
        // not as malformed.
        if (end + 4 <= size && u32(end) != 0) pending.push_back(u32(end));
    }
    return true;
}

}  // namespace KYVideoEngine::Core
