/*
 * Turns a template folder, or a description text plus its folder, into a configuration and answers
 * queries about it. Both reading constructors settle mTemplateFolder first, then run
 * readDescription, findMusicFile and applyValidityRule in that order, since fps, width and height
 * start at 0 and have to be filled before they are judged. A failed folder check clears mValid and
 * returns early, leaving the other fields at their defaults. The queries work from the stored
 * folder, asset records and rewritten JSON. Render settings and the description reader are built
 * on demand in mutable members, so even const calls can write to the object.
 */
#include "Render/Template/Config.h"

#include <algorithm>
#include <utility>

#include "Render/Core/FileUtils.h"
#include "Render/Core/Identifiers.h"
#include "Render/Core/StringUtils.h"
#include "Render/Core/Version.h"
#include "Render/Media/RenderSettings.h"
#include "Render/Template/AssetConfig.h"
#include "Render/Template/CameraConfig.h"
#include "Render/Template/ConfigUtils.h"
#include "Render/Template/StickerConfig.h"
#include "Render/log/corelog.h"

namespace KYVideoEngine::Core {
namespace {

std::string withTrailingSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder.push_back('/');
    return folder;
}

// Names joined under the template's folder come from the description. One
// that is absolute or climbs with ".." would reach files outside it.
bool staysInsideFolder(const std::string& name) {
    if (!name.empty() && (name.front() == '/' || name.front() == '\\')) return false;
    if (name.size() >= 2 && name[1] == ':') return false;  // a drive letter
    // Compares whole components, with both slash kinds as separators, so "a..b" passes. For
    // "a/../b" the first round sees "a" (0 to 1), the second starts at 2, finds ".." (2 to 4) and
    // refuses the name. An empty name passes as one empty component.
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

// Expects fileExtension to give the ending without its dot; lowering the case first lets
// "SONG.MP3" match.
bool isMusicExtension(const std::string& path) {
    const std::string extension = stringToLower(fileExtension(path));
    return extension == "mp3" || extension == "aac" || extension == "wav";
}

}  // namespace

// Runs no validity rule, so mValid keeps its default of true even with a zero size or fps. The
// folder stays empty and no sticker configuration is created.
Config::Config(int width, int height, double fps, uint64_t frames, std::string name, int type)
    : mVersion(engineVersionString()),
      mUiVersion(),
      mDurationFrames(frames),
      mFps(fps),
      mWidth(width),
      mHeight(height),
      mMainCompName(std::move(name)),
      mType(type) {}

// An empty folder text names no folder: it would otherwise become "/".
Config::Config(std::string folder) : mStickerConfig(std::make_unique<StickerConfig>()) {
    if (!folder.empty()) mTemplateFolder = withTrailingSlash(std::move(folder));
    logInfo("Template path:%s", mTemplateFolder.c_str());
    if (mTemplateFolder.empty()) {
        logError("Template invalid");
        mValid = false;
        return;
    }
    readFolder();
}

// The folder is checked even though the text is already at hand, because the music file and later
// the assets and data files are looked up under it.
Config::Config(std::string jsonText, std::string folder) : mStickerConfig(std::make_unique<StickerConfig>()) {
    if (!folder.empty()) mTemplateFolder = withTrailingSlash(std::move(folder));
    logInfo("Template folder path:%s", mTemplateFolder.c_str());
    if (mTemplateFolder.empty() || !isDirectory(mTemplateFolder)) {
        logError("Template invalid");
        mValid = false;
        return;
    }
    logInfo("Template valid");
    readText(jsonText);
}

Config::Config(const Config& other)
    : mValid(other.mValid),
      mVersion(other.mVersion),
      mUiVersion(other.mUiVersion),
      mDurationFrames(other.mDurationFrames),
      mFps(other.mFps),
      mWidth(other.mWidth),
      mHeight(other.mHeight),
      mExpand(other.mExpand),
      mBackgroundColor(other.mBackgroundColor),
      mMusicFile(other.mMusicFile),
      mSpareFlag(other.mSpareFlag),
      mSpareFactor(other.mSpareFactor),
      mSpareNumber(other.mSpareNumber),
      mAttr(other.mAttr),
      mNamePrefix(other.mNamePrefix),
      mMainCompName(other.mMainCompName),
      mDescription(other.mDescription),
      mTemplateFolder(other.mTemplateFolder),
      mTemplateJson(other.mTemplateJson),
      mType(other.mType),
      mModType(other.mModType),
      mSpareSwitch(other.mSpareSwitch),
      mUserMedia(other.mUserMedia),
      mReplaceJson(other.mReplaceJson),
      mSpreadVideos(other.mSpreadVideos),
      mAudioTracks(other.mAudioTracks) {
    // Each record is cloned, so replaceAssetByUiKey on the copy leaves the original's record as it
    // was. A field added to the class has to be added to this constructor by hand, or the copy
    // silently gets its default.
    mAssets.reserve(other.mAssets.size());
    for (const auto& asset : other.mAssets) mAssets.push_back(std::make_unique<AssetConfig>(*asset));
    if (other.mStickerConfig) mStickerConfig = std::make_unique<StickerConfig>(*other.mStickerConfig);
    if (other.mCameraConfig) mCameraConfig = std::make_unique<CameraConfig>(*other.mCameraConfig);
    // Settings not created yet stay null here, and the copy makes its own on first use.
    // mConfigUtils is deliberately absent from the copying: it is a cache that configUtils() can
    // rebuild from the copied JSON and media.
    if (other.mRenderSettings) mRenderSettings = std::make_unique<RenderSettings>(*other.mRenderSettings);
}

Config::~Config() = default;

void Config::readFolder() {
    const std::string path = mTemplateFolder + "config.json";
    if (!isRegularFile(path)) {
        logError("Template invalid");
        mValid = false;
        return;
    }
    logInfo("Template valid");
    AssetFileReader reader(isEncryptedAssetFile(path) ? AssetFileReader::kScrambled
                                                      : AssetFileReader::kPlain);
    reader.read(path);
    // Takes the smaller of the reported size and the bytes really held, so the parser is never
    // handed a length beyond the buffer.
    const size_t length = static_cast<size_t>(std::min<uint64_t>(reader.size(), reader.content().size()));
    readDescription(reader.content().data(), length);
    findMusicFile();
    applyValidityRule();
}

void Config::readText(const std::string& jsonText) {
    readDescription(jsonText.data(), jsonText.size());
    findMusicFile();
    applyValidityRule();
}

void Config::applyValidityRule() {
    // Keeps an earlier failure: the rule can turn mValid false but never back to true. A NaN fps
    // fails too, as the comparison is false.
    mValid = mValid && mFps > 0 && mWidth > 0 && mHeight > 0;
}

int Config::scaledWidth() const {
    return renderSettings()->scaleInt(mWidth);
}

int Config::scaledHeight() const {
    return renderSettings()->scaleInt(mHeight);
}

uint64_t Config::durationFrames() const {
    if (isDynamic()) {
        // Uses a temporary reader instead of configUtils(), which gives null for a purely dynamic
        // template without media. The result overwrites whatever setDurationFrames stored.
        const ConfigUtils timeline(mTemplateJson, mUserMedia, mSpreadVideos);
        mDurationFrames = timeline.durationFrames();
    }
    return mDurationFrames;
}

std::string Config::assetsFolder() const {
    return mTemplateFolder + "assets/";
}

std::string Config::assetFilePath(const std::string& name) const {
    if (!staysInsideFolder(name)) {
        logWarn("Template file name leads outside the template folder: %s", name.c_str());
        return {};
    }
    return mTemplateFolder + "assets/" + name;
}

std::string Config::dataFilePath(const std::string& name) const {
    if (!staysInsideFolder(name)) {
        logWarn("Template file name leads outside the template folder: %s", name.c_str());
        return {};
    }
    return mTemplateFolder + "datas/" + name;
}

std::unique_ptr<AssetFileReader> Config::readDataFile(const std::string& name) const {
    const std::string path = dataFilePath(name);
    // The empty path is a name that dataFilePath refused; it ends in null just like a missing
    // file.
    if (path.empty() || !isRegularFile(path)) return nullptr;
    auto reader = std::make_unique<AssetFileReader>(isEncryptedAssetFile(path) ? AssetFileReader::kScrambled
                                                                               : AssetFileReader::kPlain);
    if (!reader->read(path)) return nullptr;
    return reader;
}

void Config::findMusicFile() {
    mMusicFile.clear();
    // The order is the priority: with both "music.mp3" and "music.wav" present, the mp3 is taken.
    // With none, the cleared path remains.
    for (const char* name : {"music.mp3", "music.aac", "music.wav"}) {
        const std::string path = mTemplateFolder + name;
        if (isRegularFile(path)) {
            mMusicFile = path;
            return;
        }
    }
}

void Config::setMusicFile(const std::string& path) {
    if (path.empty()) {
        mMusicFile.clear();
    } else if (isMusicExtension(path) && isRegularFile(path)) {
        mMusicFile = path;
    }
}

void Config::setMusicFileUnchecked(const std::string& path) {
    if (path.empty()) {
        mMusicFile.clear();
    } else if (isMusicExtension(path)) {
        mMusicFile = path;
    }
}

std::vector<AssetConfig*> Config::assets() const {
    // The pointers are borrowed from mAssets and must not be deleted or used after this object is
    // gone.
    std::vector<AssetConfig*> list;
    list.reserve(mAssets.size());
    for (const auto& asset : mAssets) list.push_back(asset.get());
    return list;
}

std::vector<AssetConfig*> Config::uiAssets() const {
    std::vector<AssetConfig*> list;
    for (const auto& asset : mAssets) {
        if (asset->mHasUi) list.push_back(asset.get());
    }
    return list;
}

const AssetConfig* Config::assetByUiKey(const std::string& uiKey) const {
    if (uiKey.empty()) return nullptr;
    for (const auto& asset : mAssets) {
        if (!asset->mUiKey.empty() && asset->mUiKey == uiKey) return asset.get();
    }
    return nullptr;
}

bool Config::replaceAssetByUiKey(const std::string& uiKey, const std::string& path) {
    // Casting const away is sound here, since the records are created non-const and this method is
    // itself non-const. The path is stored as given, without the folder check of assetFilePath.
    auto* asset = const_cast<AssetConfig*>(assetByUiKey(uiKey));
    if (!asset) return false;
    asset->mName = path;
    asset->mNum = 1;
    asset->mReplaced = true;
    return true;
}

std::string Config::assetJsonByUiKey(const std::string& uiKey) const {
    const AssetConfig* asset = assetByUiKey(uiKey);
    return asset ? asset->mJson : std::string();
}

std::string Config::uiExtraByUiKey(const std::string& uiKey) const {
    const AssetConfig* asset = assetByUiKey(uiKey);
    return asset ? asset->mUiExtra : std::string();
}

RenderSettings* Config::renderSettings() const {
    if (!mRenderSettings) mRenderSettings = std::make_unique<RenderSettings>();
    return mRenderSettings.get();
}

ConfigUtils* Config::configUtils() const {
    if (mConfigUtils) return mConfigUtils.get();
    if (mTemplateJson.empty()) return nullptr;
    // These bits win over the dynamic one: type 0x3 takes this branch and its reader gets no
    // media. Type 0x2 reaches the second branch, and with no media nothing is cached, so a call
    // after media arrive can still build the reader.
    if ((mType & (0x1 | 0x4 | 0x100)) != 0) {
        mConfigUtils =
            std::make_unique<ConfigUtils>(mTemplateJson, std::vector<ZuReplaceableAssetInfo>(), false);
    } else if (isDynamic() && !mUserMedia.empty()) {
        mConfigUtils = std::make_unique<ConfigUtils>(mTemplateJson, mUserMedia, mSpreadVideos);
    }
    return mConfigUtils.get();
}

void Config::dropConfigUtils() const {
    // Pointers handed out by configUtils() earlier dangle after this; callers have to ask again.
    mConfigUtils.reset();
}

std::string Config::addAudioTrack(TemplateAudioTrack& track) {
    // The id is written into the caller's track before the copy is stored, so both carry the same
    // one.
    if (track.mId.empty()) track.mId = generateUniqueId();
    mAudioTracks.push_back(track);
    return track.mId;
}

}  // namespace KYVideoEngine::Core
