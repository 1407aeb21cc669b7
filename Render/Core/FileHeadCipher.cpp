#include "Render/Core/FileHeadCipher.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "Render/Core/AesPadded.h"
#include "Render/Core/AssetFileIO.h"
#include "Render/log/corelog.h"

namespace KYVideoEngine::Core {
namespace {

constexpr size_t kChunkSize = 160;
constexpr size_t kCipherSize = 176;  // a 160-byte chunk with a whole padding block
constexpr size_t kFieldSize = 5;
constexpr size_t kRecordSize = kFieldSize + kCipherSize;
constexpr size_t kCopyPiece = 1024;

size_t recordLimit(const std::string& keyText) {
    return keyText.size() / 16 + 1;
}

AesKey chunkKey(const std::string& keyText, size_t index) {
    AesKey key{};
    const size_t start = index * key.size();
    if (start < keyText.size()) {
        std::memcpy(key.data(), keyText.data() + start, std::min(key.size(), keyText.size() - start));
    }
    return key;
}

// The length field: 1 to 5 decimal digits, zero bytes after them.
bool parseLengthField(const char* field, size_t& value) {
    size_t digits = 0;
    value = 0;
    while (digits < kFieldSize && field[digits] >= '0' && field[digits] <= '9') {
        value = value * 10 + static_cast<size_t>(field[digits] - '0');
        ++digits;
    }
    if (digits == 0) return false;
    return std::all_of(field + digits, field + kFieldSize, [](char c) { return c == 0; });
}

bool copyRest(std::istream& in, std::ostream& out) {
    char piece[kCopyPiece];
    while (in) {
        in.read(piece, sizeof piece);
        out.write(piece, in.gcount());
    }
    return !in.bad() && out.good();
}

// Opens both files for a streaming rewrite. Refuses one file under two names:
// truncating the output would destroy the input before it is read.
bool openPair(const std::string& inputPath, const std::string& outputPath, std::ifstream& in,
              std::ofstream& out, uint64_t& inputLength) {
    std::error_code error;
    if (std::filesystem::equivalent(inputPath, outputPath, error)) {
        logWarn("File %s can't be rewritten onto itself", inputPath.c_str());
        return false;
    }
    inputLength = std::filesystem::file_size(inputPath, error);
    if (!error) in.open(inputPath, std::ios::binary);
    if (error || !in) {
        logWarn("File %s can't be read", inputPath.c_str());
        return false;
    }
    out.open(outputPath, std::ios::binary | std::ios::trunc);
    if (!out) {
        logWarn("File %s can't be written", outputPath.c_str());
        return false;
    }
    return true;
}

bool finish(std::ofstream& out, const std::string& outputPath, bool ok) {
    out.close();
    if (ok && !out.fail()) return true;
    std::error_code error;
    std::filesystem::remove(outputPath, error);
    return false;
}

bool encryptRecords(std::istream& in, std::ostream& out, const std::string& keyText, size_t count) {
    uint8_t chunk[kChunkSize];
    for (size_t i = 0; i < count; ++i) {
        if (!assetio::readExact(in, chunk, kChunkSize)) return false;
        size_t cipherLength = 0;
        auto cipher = aesEncryptPadded(chunk, kChunkSize, chunkKey(keyText, i), cipherLength);
        if (!cipher || cipherLength != kCipherSize) return false;
        char field[kFieldSize] = {'1', '7', '6', 0, 0};
        out.write(field, kFieldSize);
        out.write(reinterpret_cast<const char*>(cipher.get()), static_cast<std::streamsize>(cipherLength));
    }
    return out.good();
}

bool decryptRecords(std::istream& in, std::ostream& out, const std::string& keyText, size_t count,
                    const std::string& inputPath) {
    char field[kFieldSize];
    uint8_t cipher[kCipherSize];
    for (size_t i = 0; i < count; ++i) {
        size_t length = 0;
        if (!assetio::readExact(in, field, kFieldSize) || !parseLengthField(field, length) ||
            length != kCipherSize || !assetio::readExact(in, cipher, kCipherSize)) {
            logWarn("File %s: record %zu is malformed", inputPath.c_str(), i);
            return false;
        }
        size_t plainLength = 0;
        auto plain = aesDecryptPadded(cipher, kCipherSize, chunkKey(keyText, i), &plainLength);
        if (!plain || plainLength != kChunkSize) {
            logWarn("File %s: record %zu does not decrypt", inputPath.c_str(), i);
            return false;
        }
        out.write(reinterpret_cast<const char*>(plain.get()), static_cast<std::streamsize>(plainLength));
    }
    return out.good();
}

}  // namespace

bool encryptFileHead(const std::string& inputPath, const std::string& outputPath,
                     const std::string& keyText) {
    std::ifstream in;
    std::ofstream out;
    uint64_t length = 0;
    if (!openPair(inputPath, outputPath, in, out, length)) return false;
    const size_t count = static_cast<size_t>(std::min<uint64_t>(recordLimit(keyText), length / kChunkSize));
    const bool ok = encryptRecords(in, out, keyText, count) && copyRest(in, out);
    return finish(out, outputPath, ok);
}

bool decryptFileHead(const std::string& inputPath, const std::string& outputPath,
                     const std::string& keyText) {
    std::ifstream in;
    std::ofstream out;
    uint64_t length = 0;
    if (!openPair(inputPath, outputPath, in, out, length)) return false;
    // The encryption wrote min(limit, L / 160) records for an input of L
    // bytes. Each record is 21 bytes longer than its chunk, so for the
    // encrypted length that count is exactly min(limit, length / 181).
    const size_t count = static_cast<size_t>(std::min<uint64_t>(recordLimit(keyText), length / kRecordSize));
    const bool ok = decryptRecords(in, out, keyText, count, inputPath) && copyRest(in, out);
    return finish(out, outputPath, ok);
}

}  // namespace KYVideoEngine::Core
