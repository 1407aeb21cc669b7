/*
 * Reads a package folder's config.json into the resource record and ties resource types to
 * "mod_type" numbers. The constructor takes only a summary; the full Config is built when config()
 * is first asked for it. The record's file type doubles as the sign that the summary was read, and
 * isOfItsKind adds the check of the kind.
 */
#include "Render/Edit/packages/KYConfigBasedPackage.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "Render/Core/AssetFileReader.h"
#include "Render/Core/FileUtils.h"
#include "Render/Template/Config.h"
#include "Render/Template/ConfigUtils.h"

namespace KYEdit {

using namespace KYVideoEngine::Core;

namespace {

// Keeps an oversized value at the limit instead of letting the cast wrap: 3000000000 becomes
// 2147483647.
int32_t clampToInt32(int64_t value) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

KYConfigBasedPackage::KYConfigBasedPackage(int resourceType, const std::string& folder)
    : KYPackage(resourceType) {
    KYZUResourceData& record = data();
    // Stored before anything can fail, so a package that could not be read still names its folder.
    record.mPath = folder;
    std::string text;
    if (!readConfigText(folder, text)) return;
    const ConfigUtils summary(text, {}, false);
    if (!summary.isValid()) return;
    mConfigType = summary.modType();
    record.mWidth = clampToInt32(summary.width());
    record.mHeight = clampToInt32(summary.height());
    record.mDuration = summary.durationSeconds();
    record.mFileType = KYZUFileTypePackage;
    record.mDescription = summary.description();
    record.mPackageUuid = summary.uuid();
}

// Defined here because the header only forward-declares Config, and unique_ptr needs the full type
// to delete it.
KYConfigBasedPackage::~KYConfigBasedPackage() = default;

bool KYConfigBasedPackage::isValid() const {
    return data().mFileType != KYZUFileTypeNone;
}

bool KYConfigBasedPackage::isOfItsKind() const {
    // The qualified call matters: subclasses override isValid to call isOfItsKind, so a virtual
    // call here would recurse without end.
    return KYConfigBasedPackage::isValid() && mConfigType == modTypeFor(data().mResourceType);
}

Config* KYConfigBasedPackage::config() {
    if (!mConfig) mConfig = std::make_unique<Config>(data().mPath);
    return mConfig.get();
}

std::string KYConfigBasedPackage::templateJson() {
    return config()->templateJson();
}

int KYConfigBasedPackage::modTypeFor(int resourceType) {
    switch (resourceType) {
        case KYZUResourceTypeSticker:
            return 66;
        case KYZUResourceTypeTextStyle:
            return 7;
        case KYZUResourceTypeTextBubble:
            return 6;
        case KYZUResourceTypeTextAnimation:
            return 8;
        case KYZUResourceTypeFilter:
            return 2;
        case KYZUResourceTypeTransition:
            return 1;
        case KYZUResourceTypeAnimation:
            return 4;
        case KYZUResourceTypeVideoEffect:
            return 3;
        case KYZUResourceTypeTrackAnimation:
            return 5;
        default:
            // Differs from the 0 that mConfigType holds for an absent "mod_type", so the two do
            // not match in isOfItsKind.
            return -1;
    }
}

bool KYConfigBasedPackage::readConfigText(const std::string& folder, std::string& text) {
    return readPackageFile(folder + "/config.json", text);
}

bool KYConfigBasedPackage::readPackageFile(const std::string& path, std::string& text) {
    if (!isRegularFile(path)) return false;
    // The mode is chosen from the file itself before reading, so callers need not know which form
    // it has.
    AssetFileReader reader(isEncryptedAssetFile(path) ? AssetFileReader::kScrambled
                                                      : AssetFileReader::kPlain);
    if (!reader.read(path)) return false;
    // Takes the smaller of the two sizes, so the copy cannot run past the content held.
    const size_t length = static_cast<size_t>(std::min<uint64_t>(reader.size(), reader.content().size()));
    text.assign(reader.content().data(), length);
    return true;
}

}  // namespace KYEdit
