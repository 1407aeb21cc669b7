// The key-frame edits of a visual clip that the key-frame page makes: the
// easing of one marked time, that easing for all, and the reverse order.
#include <map>
#include <vector>

#include "Render/Edit/KYZUKeyFrameData.h"
#include "Render/Edit/KYZURenderTrack.h"
#include "editor/model/KeyFrameKeys.h"
#include "editor/model/ModelEditLock.h"
#include "editor/model/TrackItemModel.h"

namespace KYZUVideoEngine::Cutbench {

using KYEdit::KYZUKeyFrameData;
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

bool TrackItemModel::reverseKeyFrames() {
    if (!track()) return false;
    ModelEditLock lock;
    KYZURenderTrack& t = *track();
    const double speed = trackSpeed();
    bool changed = false;
    for (int property = 0; property < kKeyFrameProperties; ++property) {
        const std::map<int64_t, KYZUKeyFrameData> frames = t.keyframes(property);
        if (frames.size() < 2) continue;
        std::vector<int64_t> keys;
        std::vector<const KYZUKeyFrameData*> reversed;
        for (const auto& [key, frame] : frames) keys.push_back(key);
        for (auto frame = frames.rbegin(); frame != frames.rend(); ++frame)
            reversed.push_back(&frame->second);
        for (size_t i = 0; i < keys.size(); ++i) {
            if (!t.setKeyframeValue(property, timelineMsOfKey(keys[i], speed), reversed[i]->value)) continue;
            giveInterpolation(t, property, keys[i], *reversed[i]);
            changed = true;
        }
    }
    return changed;
}

}  // namespace KYZUVideoEngine::Cutbench
