#pragma once

#include <string>

namespace KYVideoEngine::Core {

// One file of a video sequence and how long it plays.
struct VideoData {
    std::string mPath;
    double mDuration = 0.0;
};

}  // namespace KYVideoEngine::Core
