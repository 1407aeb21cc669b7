#include "Render/Core/AssetFileIO.h"

#include <cstring>
#include <filesystem>
#include <fstream>

namespace KYVideoEngine::Core::assetio {

bool hasMagic(const uint8_t* bytes, size_t length) {
    return length >= kMagic.size() && std::memcmp(bytes, kMagic.data(), kMagic.size()) == 0;
}

uint32_t loadLE32(const uint8_t* bytes) {
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

void storeLE32(uint8_t* bytes, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
}

bool readExact(std::istream& in, void* data, size_t length) {
    if (length == 0) return true;
    in.read(static_cast<char*>(data), static_cast<std::streamsize>(length));
    return static_cast<size_t>(in.gcount()) == length;
}

bool readRest(std::istream& in, std::string& out) {
    char buffer[65536];
    while (in) {
        in.read(buffer, sizeof buffer);
        out.append(buffer, static_cast<size_t>(in.gcount()));
    }
    return !in.bad();
}

bool readWholeFile(const std::string& path, std::string& out) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    const auto size = std::filesystem::file_size(path, error);
    if (!error) out.reserve(static_cast<size_t>(size));
    return readRest(in, out);
}

bool writeWholeFile(const std::string& path, const void* data, size_t length) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(length));
    out.close();
    return !out.fail();
}

}  // namespace KYVideoEngine::Core::assetio
