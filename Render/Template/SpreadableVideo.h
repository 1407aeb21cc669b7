#pragma once

#include <string>

namespace KYVideoEngine::Core {

// Whether a user medium of a dynamic template counts as a video that may
// play on across several segments: the text after the last "." (the whole
// path without one), in any letter case, is mp4, mov, m4a, avi, m4v or mkv.
// The timeline estimate of the configuration and the template player both
// ask here, so that they lay the same media out the same way.
bool isSpreadableVideo(const std::string& path);

}  // namespace KYVideoEngine::Core
