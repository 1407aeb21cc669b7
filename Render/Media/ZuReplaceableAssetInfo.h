#pragma once

#include <cstdint>
#include <string>

namespace KYVideoEngine::Core {

// One item of user media: a media file with its loop mode, volume and clip
// range. Templates keep lists of them for their replaceable slots, replace
// configurations carry them, and every media source keeps one as its own
// playing settings. A plain value.
struct ZuReplaceableAssetInfo {
    std::string mPath;
    // Loop mode; 1 loops.
    int32_t mLoop = 0;
    float mVolume = 1.0f;
    // Seconds; negative means not given.
    double mClipStart = -1.0;
    double mClipEnd = -1.0;

    ZuReplaceableAssetInfo() = default;
    // No path, no loop, no clip range, at the given volume.
    explicit ZuReplaceableAssetInfo(float volume) : mVolume(volume) {}

    bool isLoop() const { return mLoop == 1; }
    // A clip range counts when either end lies past 1 ms.
    bool hasClipRange() const { return mClipEnd > 0.001 || mClipStart > 0.001; }
};

}  // namespace KYVideoEngine::Core
