#include "Render/Core/ScrambledAssetFile.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <vector>

#include "Render/Core/AssetFileIO.h"
#include "Render/log/corelog.h"

namespace KYVideoEngine::Core {
namespace {

enum class Part { Record, Body };

// Where the reader takes S away (and the writer adds it). With the pattern
// flag clear that is nowhere; with it set, the record moves down off the
// multiples of the period and the body moves down on them.
bool movesDown(Part part, const ScrambledAssetFile::Header& header, size_t position) {
    if (!header.patternFlag) return false;
    const bool onPeriod = position % static_cast<size_t>(header.period) == 0;
    return part == Part::Record ? !onPeriod : onPeriod;
}

void shiftBytes(uint8_t* bytes, size_t length, Part part, const ScrambledAssetFile::Header& header,
                bool reading) {
    const uint8_t shift = ScrambledAssetFile::shiftFromSeed(header.shiftSeed);
    for (size_t i = 0; i < length; ++i) {
        const bool down = movesDown(part, header, i) == reading;
        bytes[i] = static_cast<uint8_t>(down ? bytes[i] - shift : bytes[i] + shift);
    }
}

void storeHeader(uint8_t* bytes, const ScrambledAssetFile::Header& header) {
    std::memset(bytes, 0, ScrambledAssetFile::kHeaderSize);
    std::memcpy(bytes, assetio::kMagic.data(), assetio::kMagic.size());
    bytes[6] = static_cast<uint8_t>(header.period);
    assetio::storeLE32(bytes + 8, static_cast<uint32_t>(header.entryCount));
    bytes[12] = header.patternFlag;
    bytes[13] = static_cast<uint8_t>(header.shiftSeed);
}

void storeEntry(uint8_t* bytes, const ScrambledAssetFile::Entry& entry) {
    std::memset(bytes, 0, ScrambledAssetFile::kRecordSize);
    std::memcpy(bytes, entry.name.data(), std::min(entry.name.size(), ScrambledAssetFile::kNameSize));
    assetio::storeLE32(bytes + 52, entry.bodySize);
    assetio::storeLE32(bytes + 56, static_cast<uint32_t>(entry.bodyOffset));
}

ScrambledAssetFile::Entry parseEntry(const uint8_t* bytes) {
    ScrambledAssetFile::Entry entry;
    const auto* name = reinterpret_cast<const char*>(bytes);
    entry.name.assign(name, strnlen(name, ScrambledAssetFile::kNameSize));
    entry.bodySize = assetio::loadLE32(bytes + 52);
    entry.bodyOffset = static_cast<int32_t>(assetio::loadLE32(bytes + 56));
    return entry;
}

// The folder's regular files named fileName: at most one, but counted the way
// the entry count of the header is defined.
int countMatchingFiles(const std::string& folder, const std::string& fileName) {
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    if (error) return 0;
    int count = 0;
    for (; it != std::filesystem::directory_iterator(); it.increment(error)) {
        if (error) break;
        std::error_code typeError;
        if (it->path().filename() == fileName && it->is_regular_file(typeError)) ++count;
    }
    return count;
}

}  // namespace

uint8_t ScrambledAssetFile::shiftFromSeed(int8_t seed) {
    return static_cast<uint8_t>(static_cast<uint8_t>(seed) * 37 % 255 + 1);
}

int8_t ScrambledAssetFile::periodFromShift(uint8_t shift) {
    return static_cast<int8_t>(shift % 7 + 2);
}

bool ScrambledAssetFile::parseHeader(const uint8_t* bytes, Header& header) {
    if (!assetio::hasMagic(bytes, kHeaderSize)) return false;
    header.period = static_cast<int8_t>(bytes[6]);
    header.entryCount = static_cast<int32_t>(assetio::loadLE32(bytes + 8));
    header.patternFlag = bytes[12];
    header.shiftSeed = static_cast<int8_t>(bytes[13]);
    return true;
}

void ScrambledAssetFile::clear() {
    mHeader = Header();
    mEntry = Entry();
    mContent.clear();
    mSize = 0;
}

std::string ScrambledAssetFile::takeContent() {
    std::string content = std::move(mContent);
    clear();
    return content;
}

bool ScrambledAssetFile::read(const std::string& path) {
    clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        logWarn("Asset file %s can't be opened", path.c_str());
        return false;
    }
    uint8_t headerBytes[kHeaderSize];
    Header header;
    if (!assetio::readExact(in, headerBytes, kHeaderSize) || !parseHeader(headerBytes, header)) {
        logWarn("Asset file %s has no scrambled header", path.c_str());
        return false;
    }
    if (header.entryCount <= 0 || (header.patternFlag && header.period < 1)) {
        logWarn("Asset file %s has a bad header (entries %d, period %d)", path.c_str(), header.entryCount,
                header.period);
        return false;
    }
    uint8_t record[kRecordSize];
    std::string content;
    if (!assetio::readExact(in, record, kRecordSize) || !assetio::readRest(in, content)) {
        logWarn("Asset file %s is truncated", path.c_str());
        return false;
    }
    shiftBytes(record, kRecordSize, Part::Record, header, true);
    const Entry entry = parseEntry(record);
    if (entry.bodySize > content.size()) {
        logWarn("Asset file %s is truncated: body of %u bytes, %zu present", path.c_str(), entry.bodySize,
                content.size());
        return false;
    }
    shiftBytes(reinterpret_cast<uint8_t*>(content.data()), entry.bodySize, Part::Body, header, true);
    mHeader = header;
    mEntry = entry;
    mContent = std::move(content);
    mSize = entry.bodySize;
    return true;
}

bool ScrambledAssetFile::saveContent(const std::string& path) const {
    return mSize != 0 && assetio::writeWholeFile(path, mContent.data(), static_cast<size_t>(mSize));
}

bool ScrambledAssetFile::write(const std::string& folder, const std::string& fileName,
                               const std::string& outputPath, bool patternFlag, int8_t shiftSeed) {
    const int count = countMatchingFiles(folder, fileName);
    if (count == 0) {
        logWarn("Asset source %s not found in %s", fileName.c_str(), folder.c_str());
        return false;
    }
    const std::string sourcePath = folder + "/" + fileName;
    std::ifstream in(sourcePath, std::ios::binary | std::ios::ate);
    const std::streamoff end = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    if (end < 0 || static_cast<uint64_t>(end) > std::numeric_limits<uint32_t>::max()) {
        logWarn("Asset source %s can't be read or is too large", sourcePath.c_str());
        return false;
    }
    Header header;
    header.patternFlag = patternFlag ? 1 : 0;
    header.shiftSeed = shiftSeed;
    header.period = periodFromShift(shiftFromSeed(shiftSeed));
    header.entryCount = count;
    Entry entry;
    entry.name = fileName;
    entry.bodySize = static_cast<uint32_t>(end);
    entry.bodyOffset = static_cast<int32_t>(kHeaderSize + kRecordSize * static_cast<size_t>(count));

    std::vector<uint8_t> bytes(kHeaderSize + kRecordSize + entry.bodySize);
    storeHeader(bytes.data(), header);
    uint8_t* record = bytes.data() + kHeaderSize;
    storeEntry(record, entry);
    shiftBytes(record, kRecordSize, Part::Record, header, false);
    uint8_t* body = record + kRecordSize;
    in.seekg(0);
    if (!assetio::readExact(in, body, entry.bodySize)) {
        logWarn("Asset source %s can't be read", sourcePath.c_str());
        return false;
    }
    shiftBytes(body, entry.bodySize, Part::Body, header, false);
    if (!assetio::writeWholeFile(outputPath, bytes.data(), bytes.size())) {
        logWarn("Asset file %s can't be written", outputPath.c_str());
        return false;
    }
    return true;
}

}  // namespace KYVideoEngine::Core
