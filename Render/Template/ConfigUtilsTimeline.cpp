// The dynamic timeline of ConfigUtils: the entrance, the segments in turn
// until the user media are used up, and the exit; runs of videos may play on
// across several single-slot segments.
#include <algorithm>
#include <cmath>
#include <limits>

#include "Render/Core/JsonReader.h"
#include "Render/Template/ConfigUtils.h"
#include "Render/Template/SpreadableVideo.h"
#include "Render/Template/VideoDurationProbe.h"

namespace KYVideoEngine::Core {
namespace {

int64_t slotCount(const ConfigUtils::CompData& comp) {
    return static_cast<int64_t>(comp.mSourceKeys.size());
}

// Frame arithmetic on lengths from the document stops at the int64 range.
int64_t addFrames(int64_t a, int64_t b) {
    int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

}  // namespace

// Start frames are stored unsigned, so a shift before frame 0 starts at 0;
// the cursor follows the clamped start.
int64_t ConfigUtils::place(const CompData& comp, int64_t start, bool enterTimeline) {
    start = std::max<int64_t>(start, 0);
    auto found = mTimeline.find(comp.mName);
    if (found == mTimeline.end()) {
        found = mTimeline.emplace(comp.mName, TimelineEntry{&comp, {}}).first;
        found->second.mStartFrames.push_back(static_cast<uint64_t>(start));
    } else if (enterTimeline) {
        found->second.mStartFrames.push_back(static_cast<uint64_t>(start));
    }
    OrderedComp ordered;
    ordered.mComp = &comp;
    ordered.mStartFrame = static_cast<double>(start);
    mOrderedComps.push_back(ordered);
    return addFrames(start, comp.mDuration);
}

int64_t ConfigUtils::placeShifted(const CompData& comp, int64_t cursor) {
    return place(comp, addFrames(cursor, comp.mOffset));
}

void ConfigUtils::buildTimeline(const std::vector<ZuReplaceableAssetInfo>& media) {
    mTimeline.clear();
    mOrderedComps.clear();
    int64_t cursor = 0;
    const auto mediaCount = static_cast<int64_t>(media.size());
    int64_t next = mEntrance ? slotCount(*mEntrance) : 0;
    const int64_t limit = mediaCount - (mExit ? slotCount(*mExit) : 0);
    // The entrance always starts at frame 0: its own offset does not apply.
    if (mEntrance) cursor = place(*mEntrance, cursor);

    int64_t total = 0;
    std::vector<const CompData*> singles;
    for (const auto& segment : mSegments) {
        total += slotCount(*segment);
        if (slotCount(*segment) == 1) singles.push_back(segment.get());
    }
    if (total == 0) {
        mDurationFrames = static_cast<uint64_t>(cursor);
        return;
    }

    const auto runs = mSpreadVideos ? findVideoRuns(media) : VideoRuns();
    const size_t segmentCount = mSegments.size();
    for (size_t k = 0; next < limit; ++k) {
        const int64_t remaining = limit - next;
        const CompData& segment = *mSegments[k % segmentCount];
        const int64_t slots = slotCount(segment);
        if (!runs.empty() && slots > 0 && !singles.empty()) {
            auto run = runs.upper_bound(next);
            if (run != runs.begin() && std::prev(run)->second >= next + slots - 1 &&
                spreadVideo(media[static_cast<size_t>(next)], static_cast<int32_t>(next), k, cursor)) {
                next += slots;
                continue;
            }
        }
        if (slots <= remaining) {
            cursor = placeShifted(segment, cursor);
            next += slots;
            continue;
        }
        // Fewer media left than the segment takes: a segment that takes
        // exactly those, else the single-slot segments in turn, one per medium.
        const auto match = std::find_if(mSegments.begin(), mSegments.end(), [&](const auto& candidate) {
            return slotCount(*candidate) == remaining;
        });
        if (match != mSegments.end()) {
            cursor = placeShifted(**match, cursor);
        } else if (!singles.empty()) {
            for (int64_t i = 0; i < remaining; ++i)
                cursor = placeShifted(*singles[static_cast<size_t>(i) % singles.size()], cursor);
        }
        next += remaining;
    }
    if (mExit) cursor = place(*mExit, addFrames(cursor, mExit->mOffset), false);
    mDurationFrames = static_cast<uint64_t>(cursor);
}

// The layer through which a single-slot segment shows its medium, and the
// "sources" comp holding it; null when the segment can't carry a spread video.
const ConfigUtils::LayerData* ConfigUtils::spreadPictureLayer(const CompData& segment,
                                                              const CompData** source) const {
    if (slotCount(segment) != 1) return nullptr;
    const Asset* asset = findCompAsset(segment.mSourceKeys.front());
    if (!asset) return nullptr;
    const CompData* comp = findSource(asset->mName);
    if (!comp || comp->mLayers.empty()) return nullptr;
    const LayerData* picture = comp->mLayers.front().get();
    for (const auto& layer : comp->mLayers) {
        if (layer->mUiKey == "_source_img_" || layer->mUiKey == "_dynamic_img_") {
            picture = layer.get();
            break;
        }
    }
    if ((picture->mType & 0x1) == 0) return nullptr;
    *source = comp;
    return picture;
}

// Places single-slot segments, visited in turn from firstSegment, that show
// medium index one after another, each taking up where the last one ended,
// until the video is used up. False when nothing was placed: the video can't
// be opened or no segment can carry it.
bool ConfigUtils::spreadVideo(const ZuReplaceableAssetInfo& medium, int32_t index, size_t firstSegment,
                              int64_t& cursor) {
    double duration = 0.0;
    if (!VideoDurationProbe::durationSeconds(medium.mPath, duration) || !std::isfinite(duration))
        return false;
    double pos = 0.0;
    double end = duration;
    if (medium.hasClipRange()) {
        pos = std::max(medium.mClipStart, 0.0);
        // A clip without an end plays to the end of the file.
        if (medium.mClipEnd > 0.001) end = medium.mClipEnd;
    }
    const size_t segmentCount = mSegments.size();
    size_t pieces = 0;
    for (size_t visit = 0; pieces > 0 || visit < segmentCount; ++visit) {
        const CompData& segment = *mSegments[(firstSegment + visit) % segmentCount];
        const CompData* source = nullptr;
        const LayerData* picture = spreadPictureLayer(segment, &source);
        if (!picture) continue;
        cursor = place(segment, addFrames(cursor, segment.mOffset));
        OrderedComp& piece = mOrderedComps.back();
        piece.mMediaIndex = index;
        piece.mMediaStartFrame = pos * mFps;
        ++pieces;
        const float shown = static_cast<float>(picture->mOut) / toFloatClamped(source->mFps);
        // A negative offset winds the video back by the overlap. Written so
        // that a length or position that is not a number ends the video too,
        // as does a segment that would not move it on.
        const double overlap = segment.mOffset == 0 ? 0.0 : segment.mOffset / segment.mFps;
        const double after = pos + shown + overlap;
        if (!(pos + shown <= end - kSpreadEndMargin) || !(after > pos) || pieces >= kMaxSpreadPieces) {
            piece.mMediaFrames = std::max(end - pos, 0.0) * mFps;
            return true;
        }
        pos = after;
    }
    return false;
}

}  // namespace KYVideoEngine::Core
