// The timeline of a dynamic template: the entrance, copies of the segments
// in turn until the user media are used up, and the exit, one after another
// (negative offsets overlap them), with the background tiled under and the
// foreground over the whole length. Runs of videos may play on across
// several single-slot segments.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "Render/Core/Identifiers.h"
#include "Render/Media/AVSource.h"
#include "Render/Media/RenderSettings.h"
#include "Render/Media/VideoSourceMetadata.h"
#include "Render/Template/Config.h"
#include "Render/Template/DynamicComp.h"
#include "Render/Template/DynamicEntranceComp.h"
#include "Render/Template/DynamicExitComp.h"
#include "Render/Template/DynamicSegmentComp.h"
#include "Render/Template/DynamicSourceComp.h"
#include "Render/Template/DynamicStyle.h"
#include "Render/Template/RenderContext.h"
#include "Render/Template/SpreadableVideo.h"
#include "Render/log/corelog.h"

namespace KYVideoEngine::Core {
namespace {

using MediaList = std::vector<ZuReplaceableAssetInfo>;

// A background or foreground is repeated along the timeline at most this
// many times: a part of one frame under a timeline of a hundred million
// frames (both from the template) would otherwise make as many layers.
constexpr size_t kMaxTiles = 10000;

int32_t slotCount(const DynamicSegmentComp* segment) {
    return segment ? static_cast<int32_t>(segment->sourceCount()) : 0;
}

MediaList slice(const MediaList& media, size_t first, size_t count) {
    const size_t end = std::min(media.size(), first + count);
    return first < end ? MediaList(media.begin() + static_cast<std::ptrdiff_t>(first),
                                   media.begin() + static_cast<std::ptrdiff_t>(end))
                       : MediaList();
}

// The layer through which a single-slot segment shows its medium; null when
// the segment can't carry a spread video.
RenderAVLayer* spreadMediaLayer(DynamicSegmentComp* segment) {
    if (slotCount(segment) != 1) return nullptr;
    return segment->sourceComps().front()->mediaLayer();
}

}  // namespace

bool RenderContext::buildTimeline(const MediaList& media) {
    const Config* cfg = config();
    if (!cfg || (cfg->type() & Config::kTypeDynamic) == 0 || mSegments.empty() || media.empty()) return false;
    mUsedComps.clear();
    mConstructResults.clear();
    if (mEntrance) mEntrance->collectSources();
    if (mExit) mExit->collectSources();
    for (DynamicSegmentComp* segment : mSegments) segment->collectSources();

    TimeUnit t(int64_t{0}, frameRate());
    const auto mediaCount = static_cast<int32_t>(media.size());
    const int32_t next = slotCount(mEntrance);
    const int32_t limit = mediaCount - slotCount(mExit);
    if (mEntrance) placeEntrance(media, t);

    int64_t total = 0;
    for (DynamicSegmentComp* segment : mSegments) total += slotCount(segment);
    if (total == 0) {
        setFrameCount(static_cast<uint64_t>(std::max<int64_t>(t.frameAtRate(frameRate()), 0)));
        return false;
    }
    const int32_t placed = placeSegments(media, next, limit, t);
    if (mExit) placeExit(media, static_cast<size_t>(std::max(placed, 0)), t);
    setFrameCount(static_cast<uint64_t>(std::max<int64_t>(t.frameAtRate(frameRate()), 0)));
    if (mBackground) tile(mBackground, true);
    if (mForeground) tile(mForeground, false);
    return true;
}

void RenderContext::placeEntrance(const MediaList& media, TimeUnit& t) {
    const int32_t slots = slotCount(mEntrance);
    const int32_t limit = static_cast<int32_t>(media.size()) - slotCount(mExit);
    std::vector<RenderAVLayer*> layers;
    if (slots > 0 && limit >= 0) {
        mEntrance->replaceAll(media, &layers);
        mUsedComps.push_back(mEntrance);
        for (size_t i = 0; i < static_cast<size_t>(slots) && i < media.size(); ++i)
            mConstructResults.push_back({media[i], {mEntrance}, {i < layers.size() ? layers[i] : nullptr}});
    }
    // The entrance always starts at frame 0: its own offset does not apply.
    RenderAVLayer* layer = layerShowing(mEntrance);
    if (!layer) return;
    t += layer->duration();
    addLayer(layer, false, LayerGroupType::Content);
}

int32_t RenderContext::placeSegments(const MediaList& media, int32_t next, int32_t limit, TimeUnit& t) {
    std::vector<DynamicSegmentComp*> singles;
    for (DynamicSegmentComp* segment : mSegments) {
        if (slotCount(segment) == 1) singles.push_back(segment);
    }
    const auto runs = config()->spreadVideos() ? findVideoRuns(media) : VideoRuns();
    const size_t segmentCount = mSegments.size();
    for (size_t k = 0; next < limit; ++k) {
        const int32_t remaining = limit - next;
        DynamicSegmentComp* segment = mSegments[k % segmentCount];
        const int32_t slots = slotCount(segment);
        if (!runs.empty() && slots > 0 && !singles.empty()) {
            auto run = runs.upper_bound(next);
            if (run != runs.begin() && std::prev(run)->second >= next + slots - 1 &&
                spreadVideo(media[static_cast<size_t>(next)], k % segmentCount, t)) {
                next += slots;
                continue;
            }
        }
        if (slots <= remaining) {
            placeWithRecords(t, segment, media, static_cast<size_t>(next), static_cast<size_t>(slots));
            next += slots;
            continue;
        }
        // Fewer media left than the segment takes: a segment that takes
        // exactly those, else the single-slot segments in turn, one per medium.
        const auto match = std::find_if(mSegments.begin(), mSegments.end(),
                                        [&](DynamicSegmentComp* s) { return slotCount(s) == remaining; });
        if (match != mSegments.end()) {
            placeWithRecords(t, *match, media, static_cast<size_t>(next), static_cast<size_t>(remaining));
        } else if (!singles.empty()) {
            for (int32_t i = 0; i < remaining; ++i)
                placeWithRecords(t, singles[static_cast<size_t>(i) % singles.size()], media,
                                 static_cast<size_t>(next + i), 1);
        }
        next = limit;
    }
    return next;
}

void RenderContext::placeWithRecords(TimeUnit& t, DynamicSegmentComp* segment, const MediaList& all,
                                     size_t first, size_t count) {
    const MediaList media = slice(all, first, count);
    const Placement placed = placeSegment(t, segment, media);
    if (!placed.mCopy) return;
    for (size_t i = 0; i < media.size(); ++i) {
        RenderAVLayer* layer = i < placed.mMediaLayers.size() ? placed.mMediaLayers[i] : nullptr;
        mConstructResults.push_back({media[i], {placed.mCopy}, {layer}});
    }
}

RenderContext::Placement RenderContext::placeSegment(TimeUnit& t, DynamicSegmentComp* segment,
                                                     const MediaList& media) {
    Placement placed;
    RenderComp::KeyMap keys;
    placed.mCopy = dynamic_cast<DynamicSegmentComp*>(findComp(cloneComp(segment, keys)));
    if (!placed.mCopy) return placed;
    placed.mCopy->collectSources();
    placed.mCopy->replaceAll(media, &placed.mMediaLayers);
    placed.mLayer = layerShowing(placed.mCopy);
    if (placed.mLayer) {
        advance(t, placed.mCopy->offset());
        placed.mLayer->shiftTime(t);
        t += placed.mLayer->duration();
        stackPiece(placed.mLayer, placed.mCopy->dynamicStyle());
    }
    mUsedComps.push_back(placed.mCopy);
    return placed;
}

bool RenderContext::spreadVideo(const ZuReplaceableAssetInfo& medium, size_t first, TimeUnit& t) {
    VideoSourceMetadata* metadata = renderSettings()->videoMetadata(medium.mPath);
    const double duration = metadata && metadata->isValid() ? metadata->duration() : 0.0;
    // A video that can't be opened is placed like any other medium.
    if (!std::isfinite(duration) || duration <= 0.0) return false;
    double pos = 0.0;
    double end = duration;
    if (medium.hasClipRange()) {
        pos = std::max(medium.mClipStart, 0.0);
        // A clip without an end plays to the end of the file.
        if (medium.mClipEnd > 0.001) end = medium.mClipEnd;
    }
    DynamicConstructResult record{medium, {}, {}};
    const size_t segmentCount = mSegments.size();
    for (size_t visit = 0; !record.mComps.empty() || visit < segmentCount; ++visit) {
        DynamicSegmentComp* segment = mSegments[(first + visit) % segmentCount];
        RenderAVLayer* picture = spreadMediaLayer(segment);
        if (!picture) continue;
        const double rate = segment->sourceComps().front()->frameRate();
        const double shown = static_cast<double>(picture->duration().frame(true)) / rate;
        const Placement placed = placeSegment(t, segment, {medium});
        if (!placed.mCopy) return !record.mComps.empty();
        record.mComps.push_back(placed.mCopy);
        record.mLayers.push_back(placed.mMediaLayers.empty() ? nullptr : placed.mMediaLayers.front());
        RenderAVLayer* shownLayer =
            placed.mCopy->sourceCount() > 0 ? placed.mCopy->sourceComps().front()->mediaLayer() : nullptr;
        AVSource* source = shownLayer ? shownLayer->source() : nullptr;
        ZuReplaceableAssetInfo info = source ? *source->assetInfo() : medium;
        info.mClipStart = pos;
        // A negative offset winds the video back by the overlap. Written so
        // that a length or position that is not a number ends the video too,
        // as does a segment that would not move it on.
        const double overlap = segment->offset() / segment->frameRate();
        const double after = pos + shown + overlap;
        const bool cut = record.mComps.size() >= kMaxSpreadPieces;
        const bool usedUp = !(pos + shown <= end - kSpreadEndMargin) || !(after > pos) || cut;
        if (cut && !(pos + shown > end - kSpreadEndMargin))
            logWarn("RenderContext: %s is spread over %zu pieces and stops there, at %.3f s",
                    medium.mPath.c_str(), kMaxSpreadPieces, after);
        if (usedUp) info.mLoop = 0;
        if (source) source->setAssetInfo(info);
        if (usedUp) break;
        pos = after;
    }
    if (record.mComps.empty()) return false;
    mConstructResults.push_back(std::move(record));
    return true;
}

void RenderContext::placeExit(const MediaList& media, size_t next, TimeUnit& t) {
    if (slotCount(mExit) > 0 && next < media.size()) {
        const MediaList rest = slice(media, next, media.size() - next);
        std::vector<RenderAVLayer*> layers;
        mExit->replaceAll(rest, &layers);
        mUsedComps.push_back(mExit);
        for (size_t i = 0; i < rest.size(); ++i)
            mConstructResults.push_back({rest[i], {mExit}, {i < layers.size() ? layers[i] : nullptr}});
    }
    RenderAVLayer* layer = layerShowing(mExit);
    if (!layer) return;
    advance(t, mExit->offset());
    layer->shiftTime(t);
    t += layer->duration();
    stackPiece(layer, mExit->dynamicStyle());
}

RenderAVLayer* RenderContext::layerShowing(RenderComp* comp) {
    if (!comp) return nullptr;
    const std::string key = addCompSource(comp, generateUniqueId(), "");
    return key.empty() ? nullptr : layerOf(comp, key);
}

RenderAVLayer* RenderContext::layerOf(RenderComp* comp, const std::string& key) {
    auto* layer = new RenderAVLayer(this);
    const double rate = frameRate();
    layer->setStartTime(TimeUnit(int64_t{0}, rate));
    layer->setInPoint(TimeUnit(int64_t{0}, rate));
    layer->setDuration(TimeUnit(static_cast<int64_t>(comp->frameCount()), comp->frameRate()));
    layer->setSourceKey(key, true);
    return layer;
}

void RenderContext::stackPiece(RenderAVLayer* layer, int32_t dynamicStyle) {
    const bool inFront = dynamicStyle == kDynamicStyleInFront && layerCount() > 0;
    addLayer(layer, inFront, LayerGroupType::Content);
}

// Offsets are frames at the template's rate. Pieces never start before
// frame 0: the cursor follows the clamped start, as the template's own
// length estimate does.
void RenderContext::advance(TimeUnit& t, int32_t offsetFrames) {
    if (offsetFrames != 0) t += TimeUnit(static_cast<int64_t>(offsetFrames), config()->fps());
    if (t.seconds() < 0.0) t = TimeUnit(int64_t{0}, t.rate());
}

void RenderContext::tile(DynamicComp* comp, bool below) {
    const std::string key = addCompSource(comp, generateUniqueId(), "");
    if (key.empty()) return;
    const double rate = frameRate();
    const auto end = static_cast<int64_t>(std::min<uint64_t>(frameCount(), INT64_MAX));
    std::vector<RenderLayer*> tiles;
    TimeUnit u(int64_t{0}, rate);
    do {
        if (tiles.size() >= kMaxTiles) {
            logWarn(
                "RenderContext: %s would be repeated more than %zu times along %lld frames; it stops at "
                "frame "
                "%lld",
                comp->name().c_str(), kMaxTiles, static_cast<long long>(end),
                static_cast<long long>(u.frameAtRate(rate)));
            break;
        }
        RenderAVLayer* layer = layerOf(comp, key);
        layer->shiftTime(u);
        const double before = u.seconds();
        u += layer->duration();
        tiles.push_back(layer);
        // A part without length covers nothing: one layer of it is enough.
        if (!(u.seconds() > before)) break;
    } while (u.frameAtRate(rate) < end);
    // The background goes under everything, each later tile below the one
    // before it, as if each were inserted at the front in turn; the
    // foreground over everything, in order. One insertion for all of them.
    if (below) {
        std::reverse(tiles.begin(), tiles.end());
        insertLayers(tiles, 0, LayerGroupType::Content);
    } else {
        insertLayers(tiles, UINT64_MAX, LayerGroupType::Content);
    }
}

}  // namespace KYVideoEngine::Core
