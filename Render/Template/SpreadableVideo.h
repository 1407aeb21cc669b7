#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Render/Media/ZuReplaceableAssetInfo.h"

namespace KYVideoEngine::Core {

// Whether a user medium of a dynamic template counts as a video that may
// play on across several segments: the text after the last "." (the whole
// path without one), in any letter case, is mp4, mov, m4a, avi, m4v or mkv.
// The timeline estimate of the configuration and the template player both
// ask here, so that they lay the same media out the same way.
bool isSpreadableVideo(const std::string& path);

// Runs of consecutive spreadable videos: index of the first medium -> index
// of the last.
using VideoRuns = std::map<int64_t, int64_t>;
VideoRuns findVideoRuns(const std::vector<ZuReplaceableAssetInfo>& media);

// A spread video ends this close to the end of its media (seconds).
constexpr double kSpreadEndMargin = 0.2;
// A bound on the pieces of one spread video (nearly three hours at
// one-second segments), for segments that barely advance it: the template
// player makes a copy of a segment for every piece, so the count, derived
// from durations in files, must stay small enough to build in moments.
constexpr size_t kMaxSpreadPieces = 10000;

}  // namespace KYVideoEngine::Core
