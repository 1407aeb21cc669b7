// The key-frame edits of a visual clip that the timeline and the key-frame
// page make: the easing of one marked time, that easing for all, the
// reversal in time and the deletion of a marked time. Each works on the
// keys the track stores, which keep the key they were written under when
// the clip's speed changes: a marked time finds its keys through them, and
// the reversal turns every stored key, whatever speed wrote it.
#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "Render/Edit/KYZUKeyFrameData.h"
#include "Render/Edit/KYZUKeyframeReversal.h"
#include "Render/Edit/KYZURenderTrack.h"
#include "Render/Edit/KYZUVariant.h"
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

using Frames = std::map<int64_t, KYZUKeyFrameData>;

// Whether a stored key is the key frame marked at the timeline time: the
// key that time gives at the clip's speed now, or a key written at another
// speed that lies at that time now.
bool isKeyAt(int64_t key, int timeMs, double speed) {
    return key == storedKeyOf(timeMs, speed) || timelineMsOfKey(key, speed) == timeMs;
}

// The interpolation of a key frame given to the stored key: a path key
// frame gives its curve, which the engine's type setter does not take.
bool giveInterpolation(KYZURenderTrack& track, int property, int64_t key, const KYZUKeyFrameData& from) {
    if (from.type == KYEdit::KYZUProgressInterpolatorPath)
        return track.setKeyframePath(property, key, from.path);
    return track.setKeyframeType(property, key, static_cast<KYZUProgressInterpolatorType>(from.type));
}

// The key the reversal turns the clip's motion about, first plus last
// stored key over every property, so that the properties stay in step;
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

}  // namespace

bool TrackItemModel::setKeyFrameInterpolation(int timeMs, KYZUProgressInterpolatorType type) {
    if (!track()) return false;
    ModelEditLock lock;
    KYZURenderTrack& t = *track();
    const double speed = trackSpeed();
    bool changed = false;
    for (int property = 0; property < kKeyFrameProperties; ++property) {
        for (const auto& entry : t.keyframes(property)) {
            if (isKeyAt(entry.first, timeMs, speed))
                changed = t.setKeyframeType(property, entry.first, type) || changed;
        }
    }
    return changed;
}

bool TrackItemModel::applyKeyFrameInterpolationToAll(int timeMs) {
    if (!track()) return false;
    ModelEditLock lock;
    KYZURenderTrack& t = *track();
    const double speed = trackSpeed();
    bool changed = false;
    for (int property = 0; property < kKeyFrameProperties; ++property) {
        const Frames frames = t.keyframes(property);
        const auto source = std::find_if(frames.begin(), frames.end(), [&](const auto& entry) {
            return isKeyAt(entry.first, timeMs, speed);
        });
        if (source == frames.end()) continue;
        for (const auto& [key, frame] : frames) {
            if (key != source->first)
                changed = giveInterpolation(t, property, key, source->second) || changed;
        }
    }
    return changed;
}

std::map<int, int> TrackItemModel::reverseKeyFrames() {
    if (!track()) return {};
    ModelEditLock lock;
    KYZURenderTrack& t = *track();
    const double speed = trackSpeed();
    std::array<Frames, kKeyFrameProperties> frames;
    for (int property = 0; property < kKeyFrameProperties; ++property)
        frames[property] = t.keyframes(property);
    const std::optional<int64_t> mirror = mirrorOf(frames);
    if (!mirror) return {};
    std::map<int, int> moves;
    for (int property = 0; property < kKeyFrameProperties; ++property) {
        if (frames[property].empty()) continue;
        t.setKeyframes(property, KYZUKeyframeReversal::reversedKeyframes(frames[property], *mirror));
        for (const auto& entry : frames[property]) {
            moves.emplace(static_cast<int>(timelineMsOfKey(entry.first, speed)),
                          static_cast<int>(timelineMsOfKey(*mirror - entry.first, speed)));
        }
    }
    return moves;
}

bool TrackItemModel::deleteKeyFrame(int timeMs) {
    if (!track()) return false;
    ModelEditLock lock;
    KYZURenderTrack& t = *track();
    const double speed = trackSpeed();
    bool changed = false;
    for (int property = 0; property < kKeyFrameProperties; ++property) {
        Frames frames = t.keyframes(property);
        const size_t before = frames.size();
        std::erase_if(frames, [&](const auto& entry) { return isKeyAt(entry.first, timeMs, speed); });
        if (frames.size() == before) continue;
        changed = t.setKeyframes(property, frames) || changed;
    }
    return changed;
}

// A key the time gives at the speed now takes the value in place; one
// written at another speed is reached through the stored set.
bool TrackItemModel::setKeyFrameValue(int property, int timeMs, const KYEdit::KYZUVariant& value) {
    KYZURenderTrack* t = track();
    if (!t) return false;
    const double speed = trackSpeed();
    if (t->setKeyframeValue(property, timeMs, value)) return true;
    Frames frames = t->keyframes(property);
    const auto found = std::find_if(frames.begin(), frames.end(),
                                    [&](const auto& entry) { return isKeyAt(entry.first, timeMs, speed); });
    if (found == frames.end()) return false;
    found->second.value = value;
    return t->setKeyframes(property, frames);
}

std::vector<int> TrackItemModel::keyFrameTimes() const {
    KYZURenderTrack* t = track();
    if (!t) return {};
    const double speed = trackSpeed();
    std::set<int> times;
    for (int property = 0; property < kKeyFrameProperties; ++property) {
        for (const auto& entry : t->keyframes(property))
            times.insert(static_cast<int>(timelineMsOfKey(entry.first, speed)));
    }
    return {times.begin(), times.end()};
}

}  // namespace KYZUVideoEngine::Cutbench
