#pragma once

#include <rapidjson/fwd.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Render/Core/AssetFileReader.h"
#include "Render/Core/Color.h"
#include "Render/Media/ZuReplaceableAssetInfo.h"
#include "Render/Template/TemplateAudioTrack.h"

namespace KYVideoEngine::Core {

struct AssetConfig;
struct CameraConfig;
class ConfigUtils;
class RenderSettings;
struct StickerConfig;

// The configuration of a template or package folder, read once from its
// "config.json" (plain or scrambled). Reading prefixes every composition
// name, asset key and layer reference of the description, so that several
// templates can live in one render root; the rewritten description is kept
// as text (templateJson) for whoever builds the compositions. Failures show
// in isValid() and in the log, never as exceptions. Not thread-safe: one
// thread creates and reads a Config.
class Config {
public:
    // Bits of type() that the engine tests.
    static constexpr int32_t kTypeDynamic = 0x2;
    static constexpr int32_t kTypeFilter = 0x4;
    static constexpr int32_t kTypeSticker = 0x80;
    static constexpr int32_t kTypeUpgraded = 0x200;

    // A configuration made in code (the edit manager's project); always valid.
    Config(int width, int height, double fps, uint64_t frames, std::string name, int type);
    // Reads folder + "/config.json".
    explicit Config(std::string folder);
    // Reads the given description for the folder, which must exist.
    Config(std::string jsonText, std::string folder);
    // Every field and record copied; the copy keeps the name prefix (so it
    // names the same compositions and keys) and builds its own ConfigUtils.
    Config(const Config& other);
    Config& operator=(const Config&) = delete;
    virtual ~Config();

    bool isValid() const { return mValid; }
    const std::string& version() const { return mVersion; }
    const std::string& uiVersion() const { return mUiVersion; }
    const std::string& description() const { return mDescription; }
    const std::string& namePrefix() const { return mNamePrefix; }
    const std::string& templateJson() const { return mTemplateJson; }
    const std::string& mainCompName() const { return mMainCompName; }
    int type() const { return mType; }
    int modType() const { return mModType; }
    int width() const { return mWidth; }
    int height() const { return mHeight; }
    // Width and height at the preview scale of renderSettings().
    int scaledWidth() const;
    int scaledHeight() const;
    double fps() const { return mFps; }
    // A dynamic template's length follows its user media: it is computed
    // again (and stored) on every call. Other templates answer the stored
    // value.
    uint64_t durationFrames() const;
    void setDurationFrames(uint64_t frames) { mDurationFrames = frames; }
    Color backgroundColor() const { return mBackgroundColor; }
    void setBackgroundColor(const Color& color) { mBackgroundColor = color; }
    int attr() const { return mAttr; }
    // The fill style of a dynamic template's "sources" compositions.
    int expand() const { return mExpand; }

    // Always ending in "/" for a folder-based configuration.
    const std::string& templateFolder() const { return mTemplateFolder; }
    std::string assetsFolder() const;
    // folder + "assets/" + name and folder + "datas/" + name. A name that
    // would lead outside the folder (absolute, or with a ".." component)
    // gives "" and a warning.
    std::string assetFilePath(const std::string& name) const;
    std::string dataFilePath(const std::string& name) const;
    // The whole data file, plain or scrambled; null when it is missing or
    // can't be read.
    std::unique_ptr<AssetFileReader> readDataFile(const std::string& name) const;

    const std::string& musicFile() const { return mMusicFile; }
    // An existing ".mp3", ".aac" or ".wav" file (any letter case); an empty
    // path clears the music file; anything else keeps it.
    void setMusicFile(const std::string& path);
    // The same without asking whether the file exists.
    void setMusicFileUnchecked(const std::string& path);

    bool spareFlag() const { return mSpareFlag; }
    void setSpareFlag(bool flag) { mSpareFlag = flag; }
    float spareFactor() const { return mSpareFactor; }
    void setSpareFactor(float factor) { mSpareFactor = factor; }
    int spareNumber() const { return mSpareNumber; }
    void setSpareNumber(int number) { mSpareNumber = number; }
    bool spareSwitch() const { return mSpareSwitch; }
    void setSpareSwitch(bool enabled) { mSpareSwitch = enabled; }

    // The asset records, in document order; the Config keeps ownership.
    std::vector<AssetConfig*> assets() const;
    // The records of entries with a "ui" object, in order.
    std::vector<AssetConfig*> uiAssets() const;
    // The first record whose non-empty ui key equals uiKey shows path from
    // now on (num 1, replaced); false for an empty key or no match.
    bool replaceAssetByUiKey(const std::string& uiKey, const std::string& path);
    // mJson / mUiExtra of that record; "" for an empty key or no match.
    std::string assetJsonByUiKey(const std::string& uiKey) const;
    std::string uiExtraByUiKey(const std::string& uiKey) const;

    // Created with its defaults on first use.
    RenderSettings* renderSettings() const;
    // Null for a configuration made in code.
    StickerConfig* stickerConfig() const { return mStickerConfig.get(); }
    // Null unless the description has a "camera" object.
    CameraConfig* cameraConfig() const { return mCameraConfig.get(); }
    // The description's light reader: built on first use for filter, camera
    // and plain templates (without media) and for dynamic templates with
    // user media; null otherwise. Any change of the user media drops it.
    ConfigUtils* configUtils() const;

    // The user's media, from setUserMedia or readReplaceJson.
    const std::vector<ZuReplaceableAssetInfo>& userMedia() const { return mUserMedia; }
    // Replaces the user media by the paths. A plain template also lets its
    // "ui" entries show them in turn; a dynamic one keeps only non-empty
    // paths and takes the spreading switch.
    void setUserMedia(const std::vector<std::string>& paths, bool spreadVideos);
    // Takes a replace configuration (a JSON array of entries): keeps the text
    // and appends one user medium per entry. False, with a log line and
    // nothing changed, for an empty text, a parse error or a root that is no
    // array.
    bool readReplaceJson(const std::string& text, bool spreadVideos);
    void enableSpreadVideos() { mSpreadVideos = true; }
    bool spreadVideos() const { return mSpreadVideos; }
    const std::string& replaceJson() const { return mReplaceJson; }

    // Appends the track, giving it a new unique id when it has none, and
    // returns its id.
    std::string addAudioTrack(TemplateAudioTrack& track);
    const std::vector<TemplateAudioTrack>& audioTracks() const { return mAudioTracks; }

private:
    void readFolder();
    void readText(const std::string& jsonText);
    void readDescription(const char* text, size_t length);
    void readRootMember(const rapidjson::Value& name, const rapidjson::Value& value, bool dynamic);
    void readMainComp(const rapidjson::Value& root);
    void upgrade(rapidjson::Document& document);
    void findMusicFile();
    void applyValidityRule();
    bool isDynamic() const { return (mType & kTypeDynamic) != 0; }
    void assignUserMediaToSlots();
    void dropConfigUtils() const;
    const AssetConfig* assetByUiKey(const std::string& uiKey) const;

    bool mValid = true;
    std::string mVersion = "1.0.0";
    std::string mUiVersion = "1.0";
    mutable uint64_t mDurationFrames = 0;
    double mFps = 0.0;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    int32_t mExpand = 0;
    Color mBackgroundColor;
    std::string mMusicFile;
    bool mSpareFlag = false;
    float mSpareFactor = 1.0f;
    int32_t mSpareNumber = 0;
    int32_t mAttr = 0;
    std::string mNamePrefix;
    std::string mMainCompName;
    std::string mDescription;
    std::string mTemplateFolder;
    std::string mTemplateJson;
    int32_t mType = 1;
    int32_t mModType = 0;
    bool mSpareSwitch = false;
    std::vector<std::unique_ptr<AssetConfig>> mAssets;
    std::vector<ZuReplaceableAssetInfo> mUserMedia;
    std::string mReplaceJson;
    bool mSpreadVideos = false;
    std::vector<TemplateAudioTrack> mAudioTracks;
    std::unique_ptr<StickerConfig> mStickerConfig;
    mutable std::unique_ptr<ConfigUtils> mConfigUtils;
    mutable std::unique_ptr<RenderSettings> mRenderSettings;
    std::unique_ptr<CameraConfig> mCameraConfig;
};

}  // namespace KYVideoEngine::Core
