// The keyframes of a render track: one manager per property, made with the
// property's first keyframe and dropped with its last. The drawing thread
// reads the slots under the keyframe lock once per frame.
#include <cmath>

#include "Render/Edit/keyframes/KYKeyframeManagerImpl.h"
#include "Render/Edit/tracks/KYRenderTrackImpl.h"

namespace KYEdit {

namespace {

// The interpolator type of a keyframe that moves along a segment path. It means nothing without a
// path, so the calls that take a bare type refuse it.
constexpr int kPathKeyframeType = 32;

// Every other number counts as a vector property here, unknown ones included, so callers test
// isKnownProperty first.
bool isPropertyNumber(int property) {
    return property == KYRenderTrackImpl::kPropertyOpacity ||
           property == KYRenderTrackImpl::kPropertyRotation;
}

bool isKnownProperty(int property) {
    return property >= 0 && property < KYRenderTrackImpl::kPropertyCount;
}

// Numbers for opacity and rotation, 2-vectors for position and scale.
bool fitsProperty(int property, const KYZUVariant& value) {
    // Must come first: callers that pass this test index mKeyframes with the property.
    if (!isKnownProperty(property)) return false;
    return isPropertyNumber(property) ? value.isNumber() : value.isVec2();
}

}  // namespace

// Turns a track time in ms into a keyframe key by scaling it with the speed: at speed 2, 500 ms is
// key 1000. The 0.001 keeps trunc from losing a unit to rounding: 100 ms at speed 0.29 can come
// out as 28.9999…, which would become 28 instead of 29.
int64_t KYRenderTrackImpl::keyOf(int64_t timeMs) {
    return static_cast<int64_t>(std::trunc(static_cast<double>(timeMs) * speed() + 0.001));
}

// Makes a manager of its own for each property other has keyframes for. The slots are overwritten
// without a delete, so this track must hold no managers yet.
void KYRenderTrackImpl::copyKeyframesFrom(const KYRenderTrackImpl& other) {
    std::lock_guard<std::mutex> lock(const_cast<KYRenderTrackImpl&>(other).mKeyframeMutex);
    for (int property = 0; property < kPropertyCount; ++property) {
        if (other.mKeyframes[property]) {
            mKeyframes[property] = new KYKeyframeManagerImpl(this, *other.mKeyframes[property]);
        }
    }
}

// The lock covers the read of the slot only. The pointer returned holds until removeAllKeyframes
// or setKeyframes deletes that manager.
KYKeyframeManagerImpl* KYRenderTrackImpl::keyframeSlot(int property) {
    if (!isKnownProperty(property)) return nullptr;
    std::lock_guard<std::mutex> lock(mKeyframeMutex);
    return mKeyframes[property];
}

// Like keyframeSlot, but makes the manager when the slot is empty. The value is checked first, so
// a refused value leaves no empty manager behind.
KYKeyframeManagerImpl* KYRenderTrackImpl::keyframeSlotFor(int property, const KYZUVariant& value) {
    if (!fitsProperty(property, value)) return nullptr;
    std::lock_guard<std::mutex> lock(mKeyframeMutex);
    if (!mKeyframes[property]) mKeyframes[property] = new KYKeyframeManagerImpl(this);
    return mKeyframes[property];
}

bool KYRenderTrackImpl::addKeyframe(int property, int64_t timeMs, const KYZUVariant& value,
                                    KYZUProgressInterpolatorType type) {
    if (static_cast<int>(type) == kPathKeyframeType) return false;
    KYKeyframeManagerImpl* manager = keyframeSlotFor(property, value);
    if (!manager) return false;
    manager->addKeyframe(keyOf(timeMs), value, type);
    return true;
}

bool KYRenderTrackImpl::addPathKeyframe(int property, int64_t timeMs, const KYZUVariant& value,
                                        const KYZUSegmentPath& path) {
    KYKeyframeManagerImpl* manager = keyframeSlotFor(property, value);
    if (!manager) return false;
    manager->addPathKeyframe(keyOf(timeMs), value, path);
    return true;
}

// Changes an existing keyframe and never makes a manager: false when the property has no
// keyframes.
bool KYRenderTrackImpl::setKeyframeValue(int property, int64_t timeMs, const KYZUVariant& value) {
    if (!fitsProperty(property, value)) return false;
    KYKeyframeManagerImpl* manager = keyframeSlot(property);
    return manager && manager->setKeyframeValue(keyOf(timeMs), value);
}

// Takes the key itself, not a track time. Passing it through keyOf would scale it by the speed a
// second time.
bool KYRenderTrackImpl::setKeyframePath(int property, int64_t key, const KYZUSegmentPath& path) {
    KYKeyframeManagerImpl* manager = keyframeSlot(property);
    return manager && manager->setKeyframePath(key, path);
}

bool KYRenderTrackImpl::setKeyframeType(int property, int64_t key, KYZUProgressInterpolatorType type) {
    if (static_cast<int>(type) == kPathKeyframeType) return false;
    KYKeyframeManagerImpl* manager = keyframeSlot(property);
    return manager && manager->setKeyframeType(key, type);
}

// Without keyframes the progress is 0 and from and to keep what the caller put in them.
float KYRenderTrackImpl::keyframeProgress(int property, int64_t key, KYZUVariant& from, KYZUVariant& to) {
    KYKeyframeManagerImpl* manager = keyframeSlot(property);
    return manager ? manager->keyframeProgress(key, from, to) : 0.0f;
}

void KYRenderTrackImpl::removeKeyframe(int property, int64_t timeMs) {
    KYKeyframeManagerImpl* manager = keyframeSlot(property);
    if (!manager) return;
    const int64_t key = keyOf(timeMs);
    // The last keyframe takes its manager with it. hasKeyframe matters: with one keyframe at key
    // 1000, removing key 500 must not drop the one at 1000.
    if (manager->keyframeCount() == 1 && manager->hasKeyframe(key)) {
        removeAllKeyframes(property);
        return;
    }
    // Taken only here because removeAllKeyframes locks the same mutex, which is not recursive.
    std::lock_guard<std::mutex> lock(mKeyframeMutex);
    manager->removeKeyframe(key);
}

size_t KYRenderTrackImpl::keyframeCount(int property) {
    KYKeyframeManagerImpl* manager = keyframeSlot(property);
    return manager ? static_cast<size_t>(manager->keyframeCount()) : 0;
}

// Gives a copy, so changing the map does nothing to the track until it is passed to setKeyframes.
std::map<int64_t, KYZUKeyFrameData> KYRenderTrackImpl::keyframes(int property) {
    KYKeyframeManagerImpl* manager = keyframeSlot(property);
    return manager ? manager->keyframes() : std::map<int64_t, KYZUKeyFrameData>();
}

void KYRenderTrackImpl::removeAllKeyframes(int property) {
    if (!isKnownProperty(property)) return;
    KYZUVariant first;
    {
        std::lock_guard<std::mutex> lock(mKeyframeMutex);
        KYKeyframeManagerImpl* manager = mKeyframes[property];
        if (!manager) return;
        // The value clear() hands back becomes the property's static value below, so the property
        // does not fall back to what it was before it had keyframes.
        first = manager->clear();
        delete manager;
        mKeyframes[property] = nullptr;
    }
    // Outside the lock, which is needed only for the slot.
    applyStaticValue(property, first);
}

// The new set is built aside and swapped in under the keyframe lock, which
// the drawing thread holds while it reads the managers.
bool KYRenderTrackImpl::setKeyframes(int property, const std::map<int64_t, KYZUKeyFrameData>& frames) {
    if (!isKnownProperty(property)) return false;
    if (frames.empty()) {
        removeAllKeyframes(property);
        return true;
    }
    // All frames are checked before anything is made, so one bad frame leaves the present
    // keyframes as they are.
    for (const auto& [key, frame] : frames) {
        if (!fitsProperty(property, frame.value)) return false;
        if (frame.type == kPathKeyframeType && frame.path.empty()) return false;
    }
    // No lock is needed while filling it, since no slot points to it yet.
    auto* made = new KYKeyframeManagerImpl(this);
    for (const auto& [key, frame] : frames) {
        if (frame.type == kPathKeyframeType) {
            made->addPathKeyframe(key, frame.value, frame.path);
        } else {
            made->addKeyframe(key, frame.value, frame.type);
        }
    }
    KYKeyframeManagerImpl* old = nullptr;
    {
        std::lock_guard<std::mutex> lock(mKeyframeMutex);
        old = mKeyframes[property];
        mKeyframes[property] = made;
    }
    // Once the slot points to the new manager, a reader that takes the lock can no longer reach
    // the old one, so freeing it need not hold up drawing.
    delete old;
    return true;
}

// A value of the wrong kind for its property changes nothing. applyKeyframes calls this with the
// keyframe lock held, so the setters used here must not take that lock.
void KYRenderTrackImpl::applyStaticValue(int property, const KYZUVariant& value) {
    switch (property) {
        case kPropertyOpacity:
            if (value.isNumber()) setOpacity(value.getFloat());
            break;
        case kPropertyPosition:
            if (value.isVec2()) setPosition(value.getVec2().x, value.getVec2().y);
            break;
        case kPropertyScale:
            if (value.isVec2()) setScale(value.getVec2().x, value.getVec2().y);
            break;
        case kPropertyRotation:
            if (value.isNumber()) setRotation(value.getFloat());
            break;
        default:
            break;
    }
}

void KYRenderTrackImpl::applyKeyframes(int64_t localMs) {
    std::lock_guard<std::mutex> lock(mKeyframeMutex);
    const int64_t key = keyOf(localMs);
    for (int property = 0; property < kPropertyCount; ++property) {
        // Properties without a manager are skipped and keep their static value.
        if (mKeyframes[property]) applyStaticValue(property, mKeyframes[property]->valueAt(key));
    }
}

}  // namespace KYEdit
