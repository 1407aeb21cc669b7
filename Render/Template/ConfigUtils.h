#pragma once

#include <rapidjson/fwd.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Render/Media/ZuReplaceableAssetInfo.h"

namespace KYVideoEngine::Core {

// A light reader of a template description that creates no render objects.
// It answers what the template declares about itself and, for a dynamic
// template, how its entrance, segments (repeated in turn) and exit line up
// on a timeline when the given user media fill their media slots. Complete
// when constructed; a new media list needs a new object.
class ConfigUtils {
public:
    struct CompData;

    struct LayerData {
        bool mEnabled = false;
        // Frames, from "range": start, in point, and in point + length.
        int32_t mStart = 0;
        int32_t mIn = 0;
        int32_t mOut = 0;
        std::string mUuid;
        std::string mUiKey;
        std::string mSource;
        // The layer's flag word; bit 0x1 marks an audio-video layer.
        int32_t mType = 0x400;
        const CompData* mOwner = nullptr;
    };

    struct CompData {
        // The entrance, the exit, every segment, or a plain template's main comp.
        bool mTopLevel = false;
        // The DynamicStyle and start shift in frames from "offsets".
        int32_t mStyle = 0;
        int32_t mOffset = 0;
        double mFps = 0.0;
        int64_t mDuration = 0;
        std::string mName;
        // The comp's media slots, in layer order: its number of user media.
        std::vector<std::string> mSourceKeys;
        std::vector<std::unique_ptr<LayerData>> mLayers;
    };

    struct Asset {
        std::string mKey;
        // For a composition asset, the name of the comp it stands for.
        std::string mName;
        bool mUi = false;
    };

    // One placed comp of the timeline.
    struct OrderedComp {
        const CompData* mComp = nullptr;
        double mStartFrame = 0.0;
        // -1: the comp takes the next user media in turn, one per slot;
        // otherwise the one (spread) video it shows.
        int32_t mMediaIndex = -1;
        // The frame of that video at which the comp starts showing it.
        double mMediaStartFrame = 0.0;
        // On the last piece of a spread video: the frames of it left to show.
        double mMediaFrames = 0.0;
    };

    struct TimelineEntry {
        const CompData* mComp = nullptr;
        std::vector<uint64_t> mStartFrames;
    };

    ConfigUtils(const std::string& configJson, const std::vector<ZuReplaceableAssetInfo>& media,
                bool spreadVideos);
    ~ConfigUtils();
    ConfigUtils(const ConfigUtils&) = delete;
    ConfigUtils& operator=(const ConfigUtils&) = delete;

    bool isValid() const { return mValid; }
    int64_t width() const { return mWidth; }
    int64_t height() const { return mHeight; }
    int modType() const { return mModType; }
    int type() const { return mType; }
    float fps() const { return mFps; }
    std::string description() const { return mDescription; }
    std::string uuid() const { return mUuid; }
    const std::string& version() const { return mVersion; }
    const std::string& uiVersion() const { return mUiVersion; }
    // The frame count of the built timeline (a plain template: its declared
    // duration; 0 when nothing was read).
    uint64_t durationFrames() const { return mDurationFrames; }
    // durationFrames / fps; 0 at frame rate 0.
    float durationSeconds() const;

    const std::vector<OrderedComp>& orderedComps() const { return mOrderedComps; }
    const std::map<std::string, TimelineEntry>& timeline() const { return mTimeline; }
    const CompData* entrance() const { return mEntrance.get(); }
    const CompData* exit() const { return mExit.get(); }
    const std::vector<std::unique_ptr<CompData>>& segments() const { return mSegments; }
    // A dynamic template's "others", a plain template's "comps".
    const CompData* findComp(const std::string& name) const;
    const CompData* findSource(const std::string& name) const;
    const Asset* findAsset(const std::string& key) const;
    const Asset* findCompAsset(const std::string& key) const;
    // Every asset in document order, also those whose key came before.
    const std::vector<std::unique_ptr<Asset>>& assetList() const { return mAssetList; }
    // The layers that show the asset key, in reading order.
    std::vector<const LayerData*> layersBySource(const std::string& key) const;

private:
    struct Offset {
        int32_t mStyle = 0;
        int32_t mTime = 0;
    };

    void parse(const rapidjson::Value& root);
    void readOffsets(const rapidjson::Value& offsets);
    void readDynamicMember(const rapidjson::Value& name, const rapidjson::Value& value);
    void readPlain(const rapidjson::Value& root);
    void readAssets(const rapidjson::Value& assets);
    std::unique_ptr<CompData> readComp(const rapidjson::Value& comp) const;
    std::unique_ptr<CompData> readTopLevelComp(const rapidjson::Value& comp) const;
    void keepComp(std::map<std::string, std::unique_ptr<CompData>>& into, std::unique_ptr<CompData> comp);
    void registerLayers(const CompData& comp);
    void collectSlots(CompData& comp) const;

    void buildTimeline(const std::vector<ZuReplaceableAssetInfo>& media);
    int64_t place(const CompData& comp, int64_t start, bool enterTimeline = true);
    int64_t placeShifted(const CompData& comp, int64_t cursor);
    bool spreadVideo(const ZuReplaceableAssetInfo& medium, int32_t index, size_t firstSegment,
                     int64_t& cursor);
    const LayerData* spreadPictureLayer(const CompData& segment, const CompData** source) const;

    std::string mVersion = "1.0.0";
    std::string mUiVersion = "1.0";
    std::string mDescription;
    std::string mUuid;
    bool mSpreadVideos;
    bool mValid = false;
    float mFps = 0.0f;
    uint64_t mDurationFrames = 0;
    int64_t mWidth = 0;
    int64_t mHeight = 0;
    int32_t mType = 1;
    int32_t mModType = 0;
    std::string mMainCompName;

    std::map<std::string, std::unique_ptr<CompData>> mComps;
    std::map<std::string, std::unique_ptr<CompData>> mSources;
    std::vector<std::unique_ptr<CompData>> mSegments;
    std::unique_ptr<CompData> mEntrance;
    std::unique_ptr<CompData> mExit;
    std::vector<std::unique_ptr<Asset>> mAssetList;
    std::map<std::string, const Asset*> mAssets;
    std::map<std::string, const Asset*> mCompAssets;
    std::map<std::string, Offset> mOffsets;
    std::vector<OrderedComp> mOrderedComps;
    std::map<std::string, TimelineEntry> mTimeline;
    std::map<std::string, std::vector<const LayerData*>> mLayersBySource;
};

}  // namespace KYVideoEngine::Core
