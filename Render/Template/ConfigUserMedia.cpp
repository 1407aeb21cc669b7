// The user media of Config: media paths given by the host or taken from a
// replace configuration, and the template slots that show them.
#include <rapidjson/document.h>

#include "Render/Core/JsonReader.h"
#include "Render/Template/AssetConfig.h"
#include "Render/Template/Config.h"
#include "Render/Template/ConfigUtils.h"
#include "Render/log/corelog.h"

namespace KYVideoEngine::Core {
namespace {

void readVolume(const rapidjson::Value& value, ZuReplaceableAssetInfo& info) {
    // The local keeps a value that can't be read from touching the volume already in info.
    float volume = 0.0f;
    if (readJsonFloat(value, volume)) info.mVolume = volume;
}

void readLoop(const rapidjson::Value& value, ZuReplaceableAssetInfo& info) {
    if (value.IsInt()) info.mLoop = value.GetInt();
}

// The number passes through a float, so 0.1 arrives as about 0.1000000015; clip times carry float
// precision although they are stored as double.
void readClip(const rapidjson::Value& value, double& out) {
    float seconds = 0.0f;
    if (readJsonFloat(value, seconds)) out = seconds;
}

// The value at the one-level JSON pointer "/name" of the entry, or null.
const rapidjson::Value* memberOf(const rapidjson::Value& entry, const char* name) {
    if (!entry.IsObject()) return nullptr;
    const auto member = entry.FindMember(name);
    return member == entry.MemberEnd() ? nullptr : &member->value;
}

// The entry's own "volume" and "loop" are read first and "attr" after them, so "attr" wins: volume
// 0.5 outside and 0.8 inside gives 0.8. Clip times count only inside "attr". The path is left to
// the caller.
ZuReplaceableAssetInfo userMediumOf(const rapidjson::Value& entry) {
    ZuReplaceableAssetInfo info;
    if (const auto* volume = memberOf(entry, "volume")) readVolume(*volume, info);
    if (const auto* loop = memberOf(entry, "loop")) readLoop(*loop, info);
    const auto* attr = memberOf(entry, "attr");
    if (attr && attr->IsObject()) {
        for (const auto& member : attr->GetObject()) {
            if (jsonNameIs(member.name, "volume")) {
                readVolume(member.value, info);
            } else if (jsonNameIs(member.name, "loop")) {
                readLoop(member.value, info);
            } else if (jsonNameIs(member.name, "clip_start")) {
                readClip(member.value, info.mClipStart);
            } else if (jsonNameIs(member.name, "clip_end")) {
                readClip(member.value, info.mClipEnd);
            }
        }
    }
    return info;
}

}  // namespace

void Config::setUserMedia(const std::vector<std::string>& paths, bool spreadVideos) {
    mUserMedia.clear();
    for (const auto& path : paths) {
        // A dynamic template drops empty paths, while a plain one keeps them to hold their
        // position: "a.mp4", "", "b.png" gives two media in the first case and three in the
        // second, where the second "ui" entry stays as it is.
        if (isDynamic() && path.empty()) continue;
        ZuReplaceableAssetInfo info;
        info.mPath = path;
        mUserMedia.push_back(info);
    }
    if (isDynamic()) {
        mSpreadVideos = spreadVideos;
    } else {
        assignUserMediaToSlots();
    }
    // A ConfigUtils is tied to the media it was built with, so one made earlier would show the old
    // timeline.
    dropConfigUtils();
}

// The "ui" entries take the media in turn; a text entry or an empty path
// uses up its medium without changing the entry.
void Config::assignUserMediaToSlots() {
    size_t index = 0;
    for (auto& asset : mAssets) {
        // With fewer media than "ui" entries the remaining entries keep their own files; surplus
        // media go unused.
        if (index >= mUserMedia.size()) return;
        if (!asset->mHasUi) continue;
        const std::string& path = mUserMedia[index].mPath;
        if (asset->mType != AssetConfig::kText && !path.empty()) {
            asset->mName = path;
            asset->mNum = 1;
            asset->mReplaced = true;
        }
        ++index;
    }
}

// On empty text, a parse error or a root that is not an array, the method returns before it
// changes a member.
bool Config::readReplaceJson(const std::string& text, bool spreadVideos) {
    if (text.empty()) return false;
    rapidjson::Document document;
    if (!parseJsonDocument(document, text) || !document.IsArray()) {
        logError("ReplaceJson parse error!");
        return false;
    }
    mReplaceJson = text;
    for (const auto& entry : document.GetArray()) {
        // An entry that is not an object gives a medium with default values and no path, which the
        // dynamic test below then drops.
        ZuReplaceableAssetInfo info = userMediumOf(entry);
        const auto* mainFile = memberOf(entry, "main_file");
        if (mainFile && mainFile->IsString())
            info.mPath.assign(mainFile->GetString(), mainFile->GetStringLength());
        if (isDynamic() && info.mPath.empty()) continue;
        mUserMedia.push_back(info);
    }
    if (isDynamic()) mSpreadVideos = spreadVideos;
    dropConfigUtils();
    return true;
}

}  // namespace KYVideoEngine::Core
