/*
 * Packs font files into one collection: a header with an offset for each font, then the fonts,
 * each starting on a multiple of 4. All files are read first, because their count fixes the
 * header's size and with it the first font's position.
 */
#include "tests/support/FontCollectionWriter.h"

#include <cstdint>
#include <fstream>
#include <iterator>

namespace kytest {
namespace {

uint32_t readU32(const std::string& bytes, size_t at) {
    // Going through uint8_t stops a signed char such as 0x80 from filling the upper bits with
    // ones.
    return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at])) << 24 |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 2])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 3]));
}

void writeU32(std::string& bytes, size_t at, uint32_t value) {
    // Highest byte first: 0x00010000 becomes 00 01 00 00.
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (24 - 8 * i));
}

std::string u32(uint32_t value) {
    std::string bytes(4, '\0');
    writeU32(bytes, 0, value);
    return bytes;
}

}  // namespace

std::string makeFontCollection(const std::vector<std::string>& fontFiles) {
    std::vector<std::string> fonts;
    for (const std::string& path : fontFiles) {
        std::ifstream in(path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        if (bytes.size() < 12) return {};
        fonts.push_back(std::move(bytes));
    }
    // Header: tag, version 1.0, count, one offset per font.
    std::string header = "ttcf" + u32(0x00010000) + u32(static_cast<uint32_t>(fonts.size()));
    // The header's final size, taken before the loop lengthens it: two fonts give 12 + 8 = 20.
    size_t base = header.size() + 4 * fonts.size();
    std::string body;
    for (std::string& font : fonts) {
        while ((base + body.size()) % 4 != 0) body += '\0';
        const uint32_t start = static_cast<uint32_t>(base + body.size());
        header += u32(start);
        // Table offsets count from the start of the file: move them along.
        const unsigned tables = static_cast<uint8_t>(font[4]) << 8 | static_cast<uint8_t>(font[5]);
        if (font.size() < 12 + 16 * tables) return {};
        for (unsigned t = 0; t < tables; ++t) {
            const size_t record = 12 + 16 * t;
            // A 16-byte record holds tag, checksum, offset and length, so the offset sits at byte
            // 8.
            writeU32(font, record + 8, readU32(font, record + 8) + start);
        }
        body += font;
    }
    return header + body;
}

}  // namespace kytest
