#pragma once

#include <cstdint>
#include <vector>

#include "Render/Media/VideoData.h"

namespace KYVideoEngine::Core {

// A list of video files played as one video. A size or rate of 0 or less is
// not given and comes from the first file.
struct VideoSequenceData {
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    // Rotation in degrees.
    int32_t mRotate = 0;
    double mFps = 0.0;
    std::vector<VideoData> mItems;

    // Fills in the size and rate not given, and the rotation, from the first
    // file; false when there is no item, or values are missing and the first
    // file cannot be opened.
    bool resolveFormat();
    double totalDuration() const;
};

}  // namespace KYVideoEngine::Core
