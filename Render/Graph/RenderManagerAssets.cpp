// The render root's own media layers, the sources of a template's assets,
// the replace configuration and the hand-off of sound to the audio engine.
#include <algorithm>
#include <cmath>
#include <map>

#include "Render/Audio/AudioFFmpegReader.h"
#include "Render/Audio/AudioTrackManager.h"
#include "Render/Core/Identifiers.h"
#include "Render/Core/TimeFunctions.h"
#include "Render/Graph/RenderAVLayer.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Media/AVSource.h"
#include "Render/Template/AssetConfig.h"
#include "Render/Template/Config.h"
#include "Render/log/corelog.h"

namespace KYVideoEngine::Core {
namespace {

// An image sequence of more images than this (an hour at 25 fps and more)
// is cut to it: the count comes from the template, and every image is a path
// kept in memory.
constexpr int kMaxSequenceImages = 100000;

// The files of an image sequence of count images: name.ext gives
// name_0.ext, name_1.ext, ... in the assets folder.
std::vector<std::string> sequenceFiles(const Config& config, const std::string& name, int count) {
    // The cut comes before the reserve and the loop, so an oversized count never allocates. count
    // must not be negative, since the cast to size_t in reserve would turn it into a huge number;
    // addAssetSource calls this only with 2 or more.
    if (count > kMaxSequenceImages) {
        logWarn("RenderManager: image sequence %s of %d images is cut to %d", name.c_str(), count,
                kMaxSequenceImages);
        count = kMaxSequenceImages;
    }
    // Only the last dot splits the name: "a.b.png" with count 2 gives a.b_0.png and a.b_1.png,
    // while "seq" without a dot gives seq_0 and seq_1. The folder is prefixed as it stands, with
    // no separator added between it and the name.
    const size_t dot = name.rfind('.');
    const std::string base = dot == std::string::npos ? name : name.substr(0, dot);
    const std::string ext = dot == std::string::npos ? std::string() : name.substr(dot);
    std::vector<std::string> files;
    files.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        files.push_back(config.assetsFolder() + base + "_" + std::to_string(i) + ext);
    return files;
}

}  // namespace

// ---- media layers ----

std::string RenderManager::addMediaLayer(const std::string& path, Vec2 position, Vec2 times, Vec2 scale) {
    // A list of one path makes the vector form choose a file source, not an image sequence.
    return addMediaLayer(std::vector<std::string>{path}, position, times, scale);
}

std::string RenderManager::addMediaLayer(const std::vector<std::string>& paths, Vec2 position, Vec2 times,
                                         Vec2 scale) {
    if (paths.empty()) return {};
    // A fresh id for each call means that adding the same file twice gives two independent
    // sources, so the returned key singles out one of them for removeMediaLayer.
    const std::string key = paths.size() == 1 ? addFileSource(paths.front(), generateUniqueId(), 0.0, "")
                                              : addImageSequenceSource(paths, generateUniqueId(), 0.0, "");
    auto* layer = new RenderAVLayer(this);
    layer->setSourceKey(key, true);
    const double fps = frameRate();
    // A negative length lands here too. The start in times.x is then ignored: the layer begins at
    // frame 0.
    if (times.y() <= 0.001f) {
        // No length: the whole composition.
        layer->setInPoint(TimeUnit(int64_t{0}, fps));
        layer->setDuration(TimeUnit(static_cast<int64_t>(frameCount()), fps));
    } else {
        // A negative start is moved to 0 without shortening the length. Both values are rounded up
        // to whole frames: at 25 fps a start of 1.01 s (25.25) becomes frame 26, and a length of
        // 0.01 s (0.25) still gives one frame instead of none.
        const double in = std::max(0.0, static_cast<double>(times.x()));
        layer->setInPoint(TimeUnit(static_cast<int64_t>(std::ceil(in * fps)), fps));
        layer->setDuration(
            TimeUnit(static_cast<int64_t>(std::ceil(static_cast<double>(times.y()) * fps)), fps));
    }
    TransformManager::TransformData* keyframe = layer->transform().keyframeAt(0);
    keyframe->setScale(Vec3(scale.x(), scale.y(), 1.0f));
    keyframe->setPosition(Vec3(position.x(), position.y(), 0.0f));
    // Key, times and transform are set by now; setup runs last, when the layer already belongs to
    // the root.
    addLayer(layer, false, LayerGroupType::Overlay);
    layer->setup();
    return key;
}

void RenderManager::removeMediaLayer(const std::string& sourceKey) {
    for (RenderLayer* layer : layers()) {
        // The flag test cheaply skips other kinds of layer before the cast. Only the root's direct
        // layers are looked at, not those inside compositions.
        if (!(layer->flags() & kFlagAudioVideo)) continue;
        auto* av = dynamic_cast<RenderAVLayer*>(layer);
        if (!av || av->sourceKey() != sourceKey) continue;
        // When the layer cannot be taken out, both it and the source stay as they are.
        if (removeLayer(layer)) {
            // The layer first, so that the source has no user left to show it.
            delete layer;
            removeSource(sourceKey, true);
        }
        // Leaving at the first match also keeps the loop from going on over a layer list that
        // removeLayer may have changed.
        return;
    }
}

// ---- template assets ----

std::string RenderManager::addAssetSource(const AssetConfig& asset, Config* config) {
    switch (asset.mType) {
        case AssetConfig::kMedia: {
            // A count of 0 is treated like 1. The file is chosen in order: the first preset path,
            // then the template's own file resolved through the configuration, then mName taken
            // unchanged as the path.
            if (asset.mNum <= 1) {
                if (!asset.mPreset.empty())
                    return addFileSource(asset.mPreset.front(), asset.mKey, asset.mFps, asset.mJson);
                if (!asset.mReplaced)
                    return addFileSource(config->assetFilePath(asset.mName), asset.mKey, asset.mFps,
                                         asset.mJson);
                // User media: a full path.
                const std::string key = addFileSource(asset.mName, asset.mKey, asset.mFps, asset.mJson);
                // The add call returns only a key, so the source is looked up again. Its asset
                // info is copied, changed and set back, which leaves every field but the volume as
                // it was.
                AVSource* source = key.empty() ? nullptr : findSource(key);
                if (source && source->isValid() && source->mediaType() == AVSource::kMediaVideo) {
                    ZuReplaceableAssetInfo info = *source->assetInfo();
                    info.mVolume = 1.0f;
                    source->setAssetInfo(info);
                }
                return key;
            }
            // Preset paths are used as they are and mNum no longer matters: 3 presets with mNum 5
            // give a sequence of 3 images.
            if (!asset.mPreset.empty())
                return addImageSequenceSource(asset.mPreset, asset.mKey, asset.mFps, asset.mJson);
            return addImageSequenceSource(sequenceFiles(*config, asset.mName, asset.mNum), asset.mKey,
                                          asset.mFps, asset.mJson);
        }
        case AssetConfig::kComposition:
            // The name is resolved now, so the composition must be registered before its asset is
            // loaded.
            return addCompSource(findComp(asset.mName), asset.mKey, asset.mJson);
        case AssetConfig::kSolid:
            // For a solid, mName holds the colour text rather than a file name.
            return addSolidSource(Color(asset.mName), asset.mWidth, asset.mHeight, asset.mKey, asset.mJson);
        case AssetConfig::kText:
            return addTextSource(config->dataFilePath(asset.mTextAnim),
                                 (config->type() & Config::kTypeUpgraded) != 0, asset.mKey, asset.mJson);
        default:
            return {};
    }
}

std::vector<std::string> RenderManager::loadAssets(Config* config) {
    std::vector<std::string> keys;
    if (!config) return keys;
    for (const AssetConfig* asset : config->assets()) {
        if (!asset) continue;
        const std::string key = addAssetSource(*asset, config);
        if (key.empty()) continue;
        keys.push_back(key);
        AVSource* source = findSource(key);
        // One missing dimension is enough to replace both: a source of 0 x 720 takes the asset's
        // full declared size.
        if (source && (source->width(false) == 0 || source->height(false) == 0))
            source->setSize(asset->mWidth, asset->mHeight);
    }
    return keys;
}

void RenderManager::applyReplaceConfig(TextImageCallback callback) {
    if (!mConfig) return;
    // The applier gets a snapshot of the keys, so it does not walk the live pool; sources pooled
    // while it runs are not in the list.
    applyDynamicReplaceConfig(this, sourceKeys(), mConfig->replaceJson(), mConfig, std::move(callback));
}

// ---- audio ----

Audio::AudioTrackManager* RenderManager::audioTrackManager() {
    // The setting is consulted only until the engine exists; switching audio off later still
    // returns the engine already made.
    if (!mAudioTrackManager && mRenderSettings.audioEnabled())
        mAudioTrackManager = new Audio::AudioTrackManager();
    return mAudioTrackManager;
}

void RenderManager::addAudioTrack() {
    Audio::AudioTrackManager* manager = audioTrackManager();
    if (!manager || !mConfig) return;
    for (const TemplateAudioTrack& entry : mConfig->audioTracks()) {
        // The file is opened here so that an unreadable one is logged and skipped without stopping
        // the remaining entries. A valid reader is passed on to addTrack and not touched here
        // again.
        auto* reader = new Audio::AudioFFmpegReader(entry.mPath.c_str());
        if (!reader->isValid()) {
            logError("Invalid audio track file : %s", entry.mPath.c_str());
            delete reader;
            continue;
        }
        Audio::AudioTrackSettings track;
        track.mId = entry.mId;
        track.mPath = entry.mPath;
        track.mStart = entry.mStart;
        // Start and in point are equal for these tracks: a start of 3 with a duration of 5 gives
        // in point 3 and out point 8.
        track.mInPoint = entry.mStart;
        // No length: to the end of the file.
        track.mOutPoint = entry.mDuration != 0.0f ? entry.mStart + entry.mDuration : 0.0f;
        track.mClipStart = entry.mClipStart;
        track.mClipEnd = entry.mClipEnd;
        track.mVolume = entry.mVolume;
        track.mFadeIn = entry.mFadeIn;
        track.mFadeOut = entry.mFadeOut;
        track.mLoop = entry.mLoop != 0;
        const std::string id = manager->addTrack(track, reader);
        logInfo(
            "Add audio track %s, id: %s, path : %s, inPoint: %f, outPoint: %f, start: %f, clipStart: %f, "
            "clipEnd: "
            "%f, volume: %f, loop : %d, fadeIn: %f, fadeout: %f",
            id.empty() ? "FAIL" : "OK", id.c_str(), entry.mPath.c_str(), track.mInPoint, track.mOutPoint,
            track.mStart, track.mClipStart, track.mClipEnd, track.mVolume, track.mLoop ? 1 : 0, track.mFadeIn,
            track.mFadeOut);
    }
}

void RenderManager::addVideoAudio(std::vector<std::string>& ids) {
    Audio::AudioTrackManager* manager = audioTrackManager();
    if (!manager) return;
    std::map<std::string, std::vector<AudioSegment>> segments;
    // The collection starts from the root's whole duration with no offset and groups the stretches
    // found by source key.
    collectAudioSegments(segments, AudioSegment(0.0, durationSeconds(), 0.0));
    for (const auto& [key, list] : segments) {
        AVSource* source = findSource(key);
        if (!source || source->mediaType() != AVSource::kMediaVideo) continue;
        const std::string path = source->filePath();
        std::vector<AudioSegment> handled;
        for (const AudioSegment& segment : list) {
            // Silent stretches are dropped before the file is probed.
            if (!timeGreater(segment.mVolume, 0.0, true)) continue;
            float seconds = 0.0f;
            // Only the success of the probe counts; the duration itself is not used.
            if (!manager->probeDuration(path, &seconds)) continue;
            // Two layers showing the same stretch of one video sound once.
            if (std::find(handled.begin(), handled.end(), segment) != handled.end()) continue;
            // The list starts empty for each source key, so stretches are compared only within one
            // key.
            handled.push_back(segment);
            Audio::AudioTrackSettings track;
            track.mPath = path;
            track.mLoop = segment.mLoop;
            track.mVolume = segment.mVolume;
            // Unlike in addAudioTrack, the start may lie before the in point: in point 5 with
            // offset 2 gives start 3.
            track.mStart = static_cast<float>(segment.mInPoint - segment.mOffset);
            track.mInPoint = static_cast<float>(segment.mInPoint);
            track.mOutPoint = static_cast<float>(segment.mOutPoint);
            track.mClipStart = static_cast<float>(segment.mClipStart);
            track.mClipEnd = static_cast<float>(segment.mClipEnd);
            logInfo(
                "Add audio of Video:  %s, inPoint: %f, outPoint: %f, start: %f, clipStart: %f, clipEnd: %f, "
                "volume: %f",
                path.c_str(), track.mInPoint, track.mOutPoint, track.mStart, track.mClipStart, track.mClipEnd,
                track.mVolume);
            // No reader is opened here; the engine gets only the path in the track. A refused
            // track returns an empty id and is left out of ids.
            const std::string id = manager->addTrack(track, nullptr);
            if (!id.empty()) ids.push_back(id);
        }
    }
}

}  // namespace KYVideoEngine::Core
