#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <string_view>

// Byte-level helpers shared by the asset-file readers and writers. Files are
// raw bytes, never translated; numbers in the formats are little-endian.
namespace KYVideoEngine::Core::assetio {

// "KYATA" and a zero byte: the first six bytes of both encrypted forms.
inline constexpr std::string_view kMagic{"KYATA\0", 6};

// Whether the bytes start with the magic (at least six bytes must be there).
bool hasMagic(const uint8_t* bytes, size_t length);

uint32_t loadLE32(const uint8_t* bytes);
void storeLE32(uint8_t* bytes, uint32_t value);

// Reads exactly length bytes; false when the stream ends first.
bool readExact(std::istream& in, void* data, size_t length);
// Appends everything up to the end of the stream; false on a read error.
bool readRest(std::istream& in, std::string& out);
// The whole file; false when it can't be opened (or is a folder) or fails.
bool readWholeFile(const std::string& path, std::string& out);
// Creates or truncates the file and writes the bytes; false on any failure.
bool writeWholeFile(const std::string& path, const void* data, size_t length);

}  // namespace KYVideoEngine::Core::assetio
