#pragma once

#include <rapidjson/fwd.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

#include "Render/Core/ProgressInterpolator.h"
#include "Render/Edit/KYZUKeyFrameData.h"
#include "Render/Edit/KYZUSegmentPath.h"
#include "Render/Edit/KYZUVariant.h"
#include "Render/Edit/values/KYJsonWriter.h"

namespace KYEdit {

class KYRenderTrackImpl;
class SpringSolver;

// Mixes two keyframe values at eased progress p: numbers (bool and every
// numeric kind) give a float a * (1 - p) + b * p, two 2-vectors a 2-vector
// mixed per component; any other pair gives a null value.
KYZUVariant interpolateKeyframeValue(const KYZUVariant& from, const KYZUVariant& to, float progress);

// The keyframes of one animatable property of a render track: values under
// ordered integer keys (the track forms them from material milliseconds),
// each with the easing of the span that starts at it. Every operation takes
// the manager's own lock, so the editing and the drawing thread may use one
// manager at once.
//
// Types 0 to 31 are the easing curves, 32 a path keyframe that eases along
// its own curve. A type outside 0..32 (from a stored project, say) eases
// linearly and keeps its number.
//
// The manager stores keys as given: the track decides whether a key is
// scaled by its speed (it scales them for every operation but
// setKeyframeType, setKeyframePath and keyframeProgress, which take stored
// keys as keyframes() hands them out).
class KYKeyframeManagerImpl {
public:
    // One keyframe: value, type, the easing of its span, and the curve of a
    // path keyframe (a keyframe changed away from type 32 keeps its curve).
    class KeyframeData {
    public:
        KeyframeData(const KYZUVariant& value, int type);
        // A path keyframe (type 32).
        KeyframeData(const KYZUVariant& value, const KYZUSegmentPath& path);
        // A path keyframe copies the source's curve: the two never share one.
        KeyframeData(const KeyframeData& other);
        KeyframeData& operator=(const KeyframeData&) = delete;
        ~KeyframeData();

        void setType(int type);
        // Makes the keyframe a path keyframe along path.
        void setPath(const KYZUSegmentPath& path);
        void setValue(const KYZUVariant& value) { mValue = value; }

        const KYZUVariant& value() const { return mValue; }
        int type() const { return mType; }
        const KYZUSegmentPath& path() const { return mPath; }
        float ease(float progress) const { return mInterpolator->interpolate(progress); }

    private:
        KYZUVariant mValue;
        int mType;
        std::unique_ptr<KYVideoEngine::Core::ProgressInterpolator> mInterpolator;
        KYZUSegmentPath mPath;
    };

    using KeyframeMap = std::map<int64_t, std::unique_ptr<KeyframeData>>;

    explicit KYKeyframeManagerImpl(KYRenderTrackImpl* owner);
    // A deep copy of source's keyframes for a new owner (no spring solver).
    KYKeyframeManagerImpl(KYRenderTrackImpl* owner, const KYKeyframeManagerImpl& source);
    // KeyframeJson of a stored project.
    KYKeyframeManagerImpl(KYRenderTrackImpl* owner, const rapidjson::Value& object);
    KYKeyframeManagerImpl(const KYKeyframeManagerImpl&) = delete;
    KYKeyframeManagerImpl& operator=(const KYKeyframeManagerImpl&) = delete;
    ~KYKeyframeManagerImpl();

    KYRenderTrackImpl* owner() const { return mOwner; }

    // Adds the keyframe, or replaces the one at the key.
    void addKeyframe(int64_t key, const KYZUVariant& value, int type);
    void addPathKeyframe(int64_t key, const KYZUVariant& value, const KYZUSegmentPath& path);
    // False when no keyframe has the key.
    bool setKeyframeValue(int64_t key, const KYZUVariant& value);
    // False when no keyframe has the key, or for type 32 (a path keyframe is
    // made with its curve, through setKeyframePath).
    bool setKeyframeType(int64_t key, int type);
    bool setKeyframePath(int64_t key, const KYZUSegmentPath& path);
    void removeKeyframe(int64_t key);
    bool hasKeyframe(int64_t key) const;
    uint64_t keyframeCount() const;
    std::map<int64_t, KYZUKeyFrameData> keyframes() const;

    // The eased progress of key within its span, with the span's end values
    // in from and to. Before the first key or at and after the last: 0, with
    // from = to = that keyframe's value; without keyframes 0, from and to
    // untouched. The spring solver is not asked.
    float keyframeProgress(int64_t key, KYZUVariant& from, KYZUVariant& to) const;
    // The property's value at key: null without keyframes, the only value of
    // a single keyframe, the spring's value when one is set, the first or
    // last value outside the keys, else the mix of the span's two values at
    // the eased progress (the span eases by its earlier keyframe's type).
    KYZUVariant valueAt(int64_t key);

    // Empties the manager; answers the value of the keyframe with the
    // smallest key (null when there was none).
    KYZUVariant clear();

    // Attaches a spring (owned; null detaches it).
    void setSpringSolver(std::unique_ptr<SpringSolver> solver);
    bool hasSpringSolver() const;

    // KeyframeJson: {"map":[{"time":key,"type":n,"value":"<variant JSON>"
    // [,"path":{segment path}]}, ...]} in ascending key order.
    void toJson(KYJsonWriter& writer) const;
    // Replaces every keyframe by those of the KeyframeJson object; entries
    // that cannot be used are skipped.
    void fromJson(const rapidjson::Value& object);

private:
    friend class SpringSolver;

    void insert(int64_t key, std::unique_ptr<KeyframeData> keyframe);
    // For the spring solver, which runs while valueAt holds the lock.
    const KeyframeMap& keyframesLocked() const { return mKeyframes; }

    KYRenderTrackImpl* mOwner;
    mutable std::mutex mLock;
    KeyframeMap mKeyframes;
    std::unique_ptr<SpringSolver> mSpringSolver;
};

}  // namespace KYEdit
