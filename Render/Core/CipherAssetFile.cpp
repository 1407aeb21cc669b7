#include "Render/Core/CipherAssetFile.h"

#include <cstring>
#include <vector>

#include "Render/Core/AesPadded.h"
#include "Render/Core/AssetFileIO.h"
#include "Render/log/corelog.h"

namespace KYVideoEngine::Core {
namespace {

void storeHeader(uint8_t* bytes, const CipherAssetFile::Header& header) {
    std::memcpy(bytes, assetio::kMagic.data(), assetio::kMagic.size());
    bytes[6] = header.direction;
    std::memcpy(bytes + 7, header.keyMaterial.data(), header.keyMaterial.size());
    bytes[23] = header.keyOffset;
    assetio::storeLE32(bytes + 24, static_cast<uint32_t>(header.formNumber));
}

CipherAssetFile::Header parseHeader(const uint8_t* bytes) {
    CipherAssetFile::Header header;
    header.direction = bytes[6];
    std::memcpy(header.keyMaterial.data(), bytes + 7, header.keyMaterial.size());
    header.keyOffset = bytes[23];
    header.formNumber = static_cast<int32_t>(assetio::loadLE32(bytes + 24));
    return header;
}

}  // namespace

uint8_t CipherAssetFile::keyOffsetAmount(uint8_t keyOffset) {
    return static_cast<uint8_t>(keyOffset * 29 % 255 + 1);
}

AesKey CipherAssetFile::buildKey(const Header& header) {
    const uint8_t amount = keyOffsetAmount(header.keyOffset);
    AesKey key;
    for (size_t i = 0; i < key.size(); ++i) {
        const uint8_t material = header.keyMaterial[i];
        key[i] = static_cast<uint8_t>(header.direction ? material + amount : material - amount);
    }
    return key;
}

void CipherAssetFile::clear() {
    mHeader = Header();
    mContent.clear();
    mSize = 0;
}

std::string CipherAssetFile::takeContent() {
    std::string content = std::move(mContent);
    clear();
    return content;
}

bool CipherAssetFile::read(const std::string& path) {
    clear();
    std::string bytes;
    if (!assetio::readWholeFile(path, bytes)) {
        logWarn("Asset file %s can't be opened", path.c_str());
        return false;
    }
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    if (bytes.size() < kHeaderSize || !assetio::hasMagic(data, bytes.size())) {
        logWarn("Asset file %s has no cipher header", path.c_str());
        return false;
    }
    const Header header = parseHeader(data);
    size_t plainLength = 0;
    auto plain =
        aesDecryptPadded(data + kHeaderSize, bytes.size() - kHeaderSize, buildKey(header), &plainLength);
    if (!plain) {
        logWarn("Asset file %s does not decrypt", path.c_str());
        return false;
    }
    mHeader = header;
    mContent.assign(reinterpret_cast<const char*>(plain.get()), plainLength);
    mSize = plainLength;
    return true;
}

bool CipherAssetFile::saveContent(const std::string& path) const {
    return mSize != 0 && assetio::writeWholeFile(path, mContent.data(), static_cast<size_t>(mSize));
}

bool CipherAssetFile::write(const std::string& sourcePath, const std::string& outputPath,
                            const Header& header) {
    std::string plain;
    if (!assetio::readWholeFile(sourcePath, plain)) {
        logWarn("Asset source %s can't be read", sourcePath.c_str());
        return false;
    }
    size_t cipherLength = 0;
    auto cipher = aesEncryptPadded(reinterpret_cast<const uint8_t*>(plain.data()), plain.size(),
                                   buildKey(header), cipherLength);
    if (!cipher) {
        logWarn("Asset source %s can't be encrypted", sourcePath.c_str());
        return false;
    }
    std::vector<uint8_t> bytes(kHeaderSize + cipherLength);
    storeHeader(bytes.data(), header);
    std::memcpy(bytes.data() + kHeaderSize, cipher.get(), cipherLength);
    if (!assetio::writeWholeFile(outputPath, bytes.data(), bytes.size())) {
        logWarn("Asset file %s can't be written", outputPath.c_str());
        return false;
    }
    return true;
}

}  // namespace KYVideoEngine::Core
