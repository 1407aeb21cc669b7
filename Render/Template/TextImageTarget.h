#pragma once

#include <string>

namespace KYVideoEngine::Core {

// What the host's text-image callback answers: the image file to use, and
// whether it is up to date already (then nothing is drawn).
struct TextImageTarget {
    std::string mPath;
    bool mReady = false;
};

}  // namespace KYVideoEngine::Core
