#pragma once

#include <string>

namespace KYVideoEngine::Core {

// The length of a video file as its frame provider reports it, for laying a
// dynamic template's media out before anything plays them.
class VideoDurationProbe {
public:
    // Opens the file for the time of the call. False, with seconds
    // untouched, when it can't be opened or reports no finite length.
    static bool durationSeconds(const std::string& path, double& seconds);
};

}  // namespace KYVideoEngine::Core
