#include "Render/Media/UnreadMediaCheck.h"

#include <algorithm>
#include <cstring>
#include <fstream>

#include "Render/log/corelog.h"

namespace KYVideoEngine::Core {
namespace {

// Enough for a WebP's first chunk header and an ISO file's type box with a
// few compatible brands.
constexpr size_t kHeadBytes = 64;

bool matches(const uint8_t* data, const char* text) {
    return std::memcmp(data, text, 4) == 0;
}

uint32_t bigEndian32(const uint8_t* data) {
    return uint32_t(data[0]) << 24 | uint32_t(data[1]) << 16 | uint32_t(data[2]) << 8 | data[3];
}

bool isHeicBrand(const uint8_t* brand) {
    for (const char* heic : {"heic", "heix", "heim", "heis", "hevc", "hevx"}) {
        if (matches(brand, heic)) return true;
    }
    return false;
}

// An ISO base media file whose type box names a HEVC image brand, as its
// major brand or a compatible one.
bool isHeic(const uint8_t* data, size_t size) {
    if (size < 16 || !matches(data + 4, "ftyp")) return false;
    const size_t box = std::min<size_t>(bigEndian32(data), size);
    if (isHeicBrand(data + 8)) return true;
    for (size_t offset = 16; offset + 4 <= box; offset += 4) {
        if (isHeicBrand(data + offset)) return true;
    }
    return false;
}

// A RIFF WebP whose extended-format chunk comes first and sets its
// animation flag.
bool isAnimatedWebp(const uint8_t* data, size_t size) {
    constexpr uint8_t kAnimationFlag = 0x02;
    return size >= 21 && matches(data, "RIFF") && matches(data + 8, "WEBP") && matches(data + 12, "VP8X") &&
           (data[20] & kAnimationFlag) != 0;
}

}  // namespace

const char* UnreadMediaCheck::kindOfBytes(const uint8_t* data, size_t size) {
    if (!data) return nullptr;
    if (isHeic(data, size)) return "a HEIC still image";
    if (isAnimatedWebp(data, size)) return "an animated WebP";
    return nullptr;
}

const char* UnreadMediaCheck::kindOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    uint8_t head[kHeadBytes] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    return kindOfBytes(head, static_cast<size_t>(in.gcount()));
}

bool UnreadMediaCheck::refuses(const std::string& path) {
    const char* kind = kindOf(path);
    if (!kind) return false;
    logWarn("%s is %s, which the engine does not read; it is not imported", path.c_str(), kind);
    return true;
}

}  // namespace KYVideoEngine::Core
