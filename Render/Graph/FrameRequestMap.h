#pragma once

#include <map>
#include <string>
#include <vector>

namespace KYVideoEngine::Core {

// Source key -> the source times (seconds inside the source) that a frame
// needs, in the order recorded; the decoded-frame cache decodes them ahead.
using FrameRequestMap = std::map<std::string, std::vector<double>>;

}  // namespace KYVideoEngine::Core
