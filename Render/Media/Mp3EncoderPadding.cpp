#include "Render/Media/Mp3EncoderPadding.h"

#include <cstring>
#include <memory>

extern "C" {
#include <libavformat/avio.h>
}

namespace KYVideoEngine::Core {
namespace {

constexpr size_t kId3HeaderBytes = 10;
// The frame header, the longest side information (32 bytes), the Xing
// fields (124) and the LAME extension up to its padding (24), with room.
constexpr int kInfoFrameBytes = 256;
// Xing/Info flags: which optional fields follow.
constexpr uint32_t kHasFrames = 1;
constexpr uint32_t kHasBytes = 2;
constexpr uint32_t kHasToc = 4;
constexpr uint32_t kHasQuality = 8;
// The LAME extension: a 9-byte encoder name, then 12 bytes (revision,
// low-pass, replay gain, flags, bit rate) before the 24 bits of padding.
constexpr size_t kEncoderNameBytes = 9;
constexpr size_t kBeforePadding = 12;

uint32_t bigEndian32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// Where the Xing/Info word lies after a layer III frame header, 0 when the
// bytes do not start with one. The side information's size depends on the
// MPEG version and on mono; FFmpeg looks there whether or not a CRC follows
// the header, and so does this.
size_t infoWordOffset(const uint8_t* header) {
    if (header[0] != 0xFF || (header[1] & 0xE0) != 0xE0) return 0;
    const int version = (header[1] >> 3) & 3;  // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
    const int layer = (header[1] >> 1) & 3;    // 1 layer III
    const int bitRate = header[2] >> 4;
    const int sampleRate = (header[2] >> 2) & 3;
    if (version == 1 || layer != 1 || bitRate == 0 || bitRate == 15 || sampleRate == 3) return 0;
    const bool mono = (header[3] >> 6) == 3;
    const bool mpeg1 = version == 3;
    return 4 + (mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17));
}

bool takenByFFmpeg(const uint8_t* name) {
    return std::memcmp(name, "LAME", 4) == 0 || std::memcmp(name, "Lavf", 4) == 0 ||
           std::memcmp(name, "Lavc", 4) == 0;
}

// The size of the ID3v2 tag at the start of the bytes, 0 when there is none.
int64_t id3v2Size(const uint8_t* head) {
    if (std::memcmp(head, "ID3", 3) != 0 || head[3] == 0xFF || head[4] == 0xFF) return 0;
    int64_t size = 0;
    for (int i = 6; i < 10; ++i) {
        if (head[i] & 0x80) return 0;
        size = size << 7 | head[i];
    }
    const bool footer = head[5] & 0x10;
    return int64_t(kId3HeaderBytes) + size + (footer ? int64_t(kId3HeaderBytes) : 0);
}

struct AvioCloser {
    void operator()(AVIOContext* io) const { avio_closep(&io); }
};

}  // namespace

std::optional<Mp3EncoderPadding> mp3EncoderPadding(const uint8_t* bytes, size_t size) {
    if (!bytes || size < 4) return std::nullopt;
    size_t at = infoWordOffset(bytes);
    if (at == 0 || size < at + 8) return std::nullopt;
    if (std::memcmp(bytes + at, "Xing", 4) != 0 && std::memcmp(bytes + at, "Info", 4) != 0)
        return std::nullopt;
    const uint32_t flags = bigEndian32(bytes + at + 4);
    if (!(flags & kHasFrames)) return std::nullopt;
    at += 8;
    at += 4;  // the frame count
    if (flags & kHasBytes) at += 4;
    if (flags & kHasToc) at += 100;
    if (flags & kHasQuality) at += 4;
    if (size < at + kEncoderNameBytes + kBeforePadding + 3 || !takenByFFmpeg(bytes + at)) return std::nullopt;
    const uint8_t* numbers = bytes + at + kEncoderNameBytes + kBeforePadding;
    const uint32_t both = uint32_t(numbers[0]) << 16 | uint32_t(numbers[1]) << 8 | numbers[2];
    Mp3EncoderPadding padding;
    padding.delay = static_cast<int>(both >> 12);
    padding.padding = static_cast<int>(both & 0xFFF);
    return padding;
}

std::optional<Mp3EncoderPadding> readMp3EncoderPadding(const std::string& url) {
    AVIOContext* opened = nullptr;
    if (avio_open2(&opened, url.c_str(), AVIO_FLAG_READ, nullptr, nullptr) < 0) return std::nullopt;
    const std::unique_ptr<AVIOContext, AvioCloser> io(opened);
    uint8_t head[kId3HeaderBytes];
    int64_t offset = 0;
    // Tags may follow one another; FFmpeg reads past all of them.
    for (;;) {
        if (avio_seek(io.get(), offset, SEEK_SET) < 0) return std::nullopt;
        if (avio_read(io.get(), head, int(kId3HeaderBytes)) != int(kId3HeaderBytes)) return std::nullopt;
        const int64_t tag = id3v2Size(head);
        if (tag == 0) break;
        offset += tag;
    }
    uint8_t frame[kInfoFrameBytes];
    if (avio_seek(io.get(), offset, SEEK_SET) < 0) return std::nullopt;
    const int read = avio_read(io.get(), frame, kInfoFrameBytes);
    return read > 0 ? mp3EncoderPadding(frame, static_cast<size_t>(read)) : std::nullopt;
}

}  // namespace KYVideoEngine::Core
