// The key-frame edits of a visual clip that the key-frame page makes: the
// easing of one marked time, that easing for all, and the reversal in time.
#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <set>

#include "Render/Edit/KYZUKeyFrameData.h"
#include "Render/Edit/KYZUKeyframeReversal.h"
#include "Render/Edit/KYZURenderTrack.h"
#include "editor/model/KeyFrameKeys.h"
#include "editor/model/ModelEditLock.h"
#include "editor/model/TrackItemModel.h"

namespace KYZUVideoEngine::Cutbench {

using KYEdit::KYZUKeyFrameData;
using KYEdit::KYZUKeyframeReversal;
using KYEdit::KYZUProgressInterpolatorType;
using KYEdit::KYZURenderTrack;

namespace {

// Opacity, position, scale and rotation.
constexpr int kKeyFrameProperties = 4;

// The interpolation of a key frame given to the stored key: a path key
// frame gives its curve, which the engine's type setter does not take.
bool giveInterpolation(KYZURenderTrack& track, int property, int64_t key, const KYZUKeyFrameData& from) {
    if (from.type == KYEdit::KYZUProgressInterpolatorPath)
        return track.setKeyframePath(property, key, from.path);
    return track.setKeyframeType(property, key, static_cast<KYZUProgressInterpolatorType>(from.type));
}

using Frames = std::map<int64_t, KYZUKeyFrameData>;

// A property's key frames by their timeline milliseconds.
Frames framesOnTimeline(KYZURenderTrack& track, int property, double speed) {
    Frames frames;
    for (const auto& [key, frame] : track.keyframes(property))
        frames.emplace(timelineMsOfKey(key, speed), frame);
    return frames;
}

// The time the reversal turns the clip's motion about, first plus last key
// frame time over every property, so that the properties stay in step;
// nothing while no property moves (has two key frames).
std::optional<int64_t> mirrorOf(const std::array<Frames, kKeyFrameProperties>& frames) {
    std::optional<int64_t> first;
    std::optional<int64_t> last;
    bool moves = false;
    for (const Frames& property : frames) {
        if (property.empty()) continue;
        moves = moves || property.size() > 1;
        first = std::min(first.value_or(property.begin()->first), property.begin()->first);
        last = std::max(last.value_or(property.rbegin()->first), property.rbegin()->first);
    }
    if (!moves) return std::nullopt;
    return *first + *last;
}

// The property's key frames from old to now: the new ones are added first
// (each replacing the one at its key), then the old ones whose keys no new
// one took are removed, so the property never drops to one key frame on the
// way, which would leave it a static value.
void replaceFrames(KYZURenderTrack& track, int property, const Frames& old, const Frames& now, double speed) {
    std::set<int64_t> kept;
    for (const auto& [ms, frame] : now) {
        if (frame.type == KYEdit::KYZUProgressInterpolatorPath) {
            track.addPathKeyframe(property, ms, frame.value, frame.path);
        } else {
            track.addKeyframe(property, ms, frame.value,
                              static_cast<KYZUProgressInterpolatorType>(frame.type));
        }
        kept.insert(storedKeyOf(ms, speed));
    }
    for (const auto& [ms, frame] : old) {
        if (!kept.count(storedKeyOf(ms, speed))) track.removeKeyframe(property, ms);
    }
}

}  // namespace

bool TrackItemModel::setKeyFrameInterpolation(int timeMs, KYZUProgressInterpolatorType type) {
    if (!track()) return false;
    ModelEditLock lock;
    KYZURenderTrack& t = *track();
    const int64_t key = storedKeyOf(timeMs, trackSpeed());
    bool changed = false;
    for (int property = 0; property < kKeyFrameProperties; ++property) {
        changed = t.setKeyframeType(property, key, type) || changed;
    }
    return changed;
}

bool TrackItemModel::applyKeyFrameInterpolationToAll(int timeMs) {
    if (!track()) return false;
    ModelEditLock lock;
    KYZURenderTrack& t = *track();
    const int64_t marked = storedKeyOf(timeMs, trackSpeed());
    bool changed = false;
    for (int property = 0; property < kKeyFrameProperties; ++property) {
        const std::map<int64_t, KYZUKeyFrameData> frames = t.keyframes(property);
        const auto source = frames.find(marked);
        if (source == frames.end()) continue;
        for (const auto& [key, frame] : frames) {
            if (key != marked) changed = giveInterpolation(t, property, key, source->second) || changed;
        }
    }
    return changed;
}

std::optional<int> TrackItemModel::reverseKeyFrames() {
    if (!track()) return std::nullopt;
    ModelEditLock lock;
    KYZURenderTrack& t = *track();
    const double speed = trackSpeed();
    std::array<Frames, kKeyFrameProperties> frames;
    for (int property = 0; property < kKeyFrameProperties; ++property)
        frames[property] = framesOnTimeline(t, property, speed);
    const std::optional<int64_t> mirror = mirrorOf(frames);
    if (!mirror) return std::nullopt;
    for (int property = 0; property < kKeyFrameProperties; ++property) {
        replaceFrames(t, property, frames[property],
                      KYZUKeyframeReversal::reversedKeyframes(frames[property], *mirror), speed);
    }
    return static_cast<int>(*mirror);
}

}  // namespace KYZUVideoEngine::Cutbench
