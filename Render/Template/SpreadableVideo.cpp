/*
 * Sorts media paths by extension alone, without opening a file, and groups neighbouring videos
 * into runs of indices.
 */
#include "Render/Template/SpreadableVideo.h"

#include "Render/Core/FileUtils.h"
#include "Render/Core/StringUtils.h"

namespace KYVideoEngine::Core {

bool isSpreadableVideo(const std::string& path) {
    const std::string extension = stringToLower(fileExtension(path));
    for (const char* video : {"mp4", "mov", "m4a", "avi", "m4v", "mkv"}) {
        if (extension == video) return true;
    }
    return false;
}

VideoRuns findVideoRuns(const std::vector<ZuReplaceableAssetInfo>& media) {
    VideoRuns runs;
    int64_t first = -1;
    for (int64_t i = 0; i < static_cast<int64_t>(media.size()); ++i) {
        if (!isSpreadableVideo(media[static_cast<size_t>(i)].mPath)) {
            first = -1;
            continue;
        }
        if (first < 0) first = i;
        // Writing to the same key stretches the run: videos at 1, 2 and 4 give {1: 2, 4: 4}, a
        // lone video ending where it starts.
        runs[first] = i;
    }
    return runs;
}

}  // namespace KYVideoEngine::Core
