#include "Render/Core/AssetFileReader.h"

#include <fstream>
#include <random>

#include "Render/Core/AssetFileIO.h"
#include "Render/Core/CipherAssetFile.h"
#include "Render/Core/ScrambledAssetFile.h"
#include "Render/log/corelog.h"

namespace KYVideoEngine::Core {
namespace {

// The writers' random header values. One generator per thread, seeded once
// from the system's entropy source; the C library's rand() stream is left
// alone.
std::mt19937& writerRandom() {
    thread_local std::mt19937 engine = [] {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), device(), device(), device(), device(), device()};
        return std::mt19937(seed);
    }();
    return engine;
}

int drawInt(int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(writerRandom());
}

bool writeScrambled(const std::string& folder, const std::string& fileName, const std::string& outputPath) {
    const bool patternFlag = drawInt(0, 1) == 1;
    const auto shiftSeed = static_cast<int8_t>(drawInt(1, 127));
    return ScrambledAssetFile::write(folder, fileName, outputPath, patternFlag, shiftSeed);
}

bool writeCipher(const std::string& folder, const std::string& fileName, const std::string& outputPath) {
    CipherAssetFile::Header header;
    header.direction = static_cast<uint8_t>(drawInt(0, 1));
    for (auto& byte : header.keyMaterial) byte = static_cast<uint8_t>(drawInt(0, 255));
    header.keyOffset = static_cast<uint8_t>(drawInt(0, 255));
    if (header.keyOffset == 0) header.keyOffset = 1;
    return CipherAssetFile::write(folder + "/" + fileName, outputPath, header);
}

}  // namespace

bool AssetFileReader::read(const std::string& path) {
    mContent.clear();
    mSize = 0;
    switch (mMode) {
        case kPlain:
            if (!assetio::readWholeFile(path, mContent)) {
                mContent.clear();
                logWarn("Asset file %s can't be read", path.c_str());
                return false;
            }
            mSize = mContent.size();
            return true;
        case kScrambled: {
            ScrambledAssetFile file;
            if (!file.read(path)) return false;
            mSize = file.size();
            mContent = file.takeContent();
            return true;
        }
        case kCipher: {
            CipherAssetFile file;
            if (!file.read(path)) return false;
            mSize = file.size();
            mContent = file.takeContent();
            return true;
        }
        default:
            logWarn("Asset file %s: unknown reading mode %d", path.c_str(), mMode);
            return false;
    }
}

bool AssetFileReader::saveContent(const std::string& path) const {
    return mSize != 0 && assetio::writeWholeFile(path, mContent.data(), static_cast<size_t>(mSize));
}

bool AssetFileReader::writeAssetFile(int mode, const std::string& folder, const std::string& fileName,
                                     const std::string& outputPath) {
    switch (mode) {
        case kScrambled:
            return writeScrambled(folder, fileName, outputPath);
        case kCipher:
            return writeCipher(folder, fileName, outputPath);
        default:
            logWarn("Asset file %s: unknown writing mode %d", outputPath.c_str(), mode);
            return false;
    }
}

bool isEncryptedAssetFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    uint8_t bytes[ScrambledAssetFile::kHeaderSize];
    ScrambledAssetFile::Header header;
    return in && assetio::readExact(in, bytes, sizeof bytes) &&
           ScrambledAssetFile::parseHeader(bytes, header) && header.entryCount > 0;
}

}  // namespace KYVideoEngine::Core
