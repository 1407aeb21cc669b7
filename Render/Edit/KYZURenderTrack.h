#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Render/Edit/KYEditExport.h"
#include "Render/Edit/KYZUAffine.h"
#include "Render/Edit/KYZUKeyFrameData.h"
#include "Render/Edit/KYZUSegmentPath.h"
#include "Render/Edit/KYZUTrack.h"
#include "Render/Edit/KYZUVariant.h"
#include "Render/Edit/KYZUVec2.h"

namespace KYEdit {

class KYZUAnimationEffect;
class KYZUFilterEffect;
class KYZUGenericEffect;
class KYZUResource;
class KYZUTrackAnimationEffect;
class KYZUVideoEffect;

// A track that is drawn: media, sticker and text tracks. It stands in the
// composite at a position (composite pixels), scale, rotation (degrees) and
// opacity, optionally flipped, and carries keyframes of four properties
// (0 opacity and 3 rotation take numbers, 1 position and 2 scale take
// KYZUVec2 values) and its effects: filters, animations, video effects,
// generic effects and track animations.
//
// Keyframe times are milliseconds from the track's source start, stored
// under keys scaled by the track's speed. setKeyframeType, setKeyframePath,
// keyframeProgress and setKeyframes take the stored key as keyframes()
// hands it out, not scaled: for a track at another speed than 1 pass them
// those keys. A keyframe written at one speed keeps its key at another, so
// only these reach every keyframe whatever the speed is now.
class KYEDIT_EXPORT KYZURenderTrack : public KYZUTrack {
public:
    KYZURenderTrack() = default;
    ~KYZURenderTrack() override = default;

    virtual KYZUVec2 position() = 0;
    virtual KYZUVec2 scale() = 0;
    virtual float rotation() = 0;
    virtual float opacity() = 0;
    // Position, scale and rotation about the track's top-left corner.
    virtual KYZUAffine affine() = 0;
    // Each ignores a change within 0.001 of the current value.
    virtual void setOpacity(float opacity) = 0;
    virtual void setPosition(float x, float y) = 0;
    virtual void setScale(float x, float y) = 0;
    virtual void setRotation(float degrees) = 0;
    virtual void setAffine(const KYZUAffine& affine) = 0;
    // Centres the track and scales it uniformly to fill (or fit into) the
    // composite less the margin on every side; rotation 0.
    virtual void fitToComposite(bool fill, int margin) = 0;

    virtual bool addPathKeyframe(int property, int64_t timeMs, const KYZUVariant& value,
                                 const KYZUSegmentPath& path) = 0;
    virtual bool addKeyframe(int property, int64_t timeMs, const KYZUVariant& value,
                             KYZUProgressInterpolatorType type) = 0;
    virtual bool setKeyframeValue(int property, int64_t timeMs, const KYZUVariant& value) = 0;
    virtual bool setKeyframePath(int property, int64_t key, const KYZUSegmentPath& path) = 0;
    virtual bool setKeyframeType(int property, int64_t key, KYZUProgressInterpolatorType type) = 0;
    virtual float keyframeProgress(int property, int64_t key, KYZUVariant& from, KYZUVariant& to) = 0;
    // Removing the only keyframe leaves the property at its value.
    virtual void removeKeyframe(int property, int64_t timeMs) = 0;
    virtual size_t keyframeCount(int property) = 0;
    virtual std::map<int64_t, KYZUKeyFrameData> keyframes(int property) = 0;
    // The property keeps the first keyframe's value.
    virtual void removeAllKeyframes(int property) = 0;
    // The property's keyframes become these, under their stored keys, in
    // one step: a frame drawn meanwhile uses either the old set or the new
    // one. An empty map removes them all (as removeAllKeyframes). A value
    // the property does not take, or a path keyframe without a curve,
    // refuses the whole map: false, nothing changed.
    virtual bool setKeyframes(int property, const std::map<int64_t, KYZUKeyFrameData>& frames) = 0;

    virtual bool isVerticalFlip() = 0;
    virtual bool isHorizontalFlip() = 0;
    virtual void setVerticalFlip(bool flip) = 0;
    virtual void setHorizontalFlip(bool flip) = 0;
    // The track's picture size in pixels, unscaled, as its material (or
    // crop) gives it: published by the draw, so any thread may ask.
    virtual int width() = 0;
    virtual int height() = 0;
    // The point (composite pixels) lies on the placed picture of the track,
    // which is shown at the time the composite last stood on (the frame last
    // drawn). A query: it changes nothing of the frame.
    virtual bool hitTest(float x, float y) = 0;

    // Effects: the add operations report 0, -1 (nothing made), -201
    // (invalid resource, or no copy made), -202 (a resource of another kind)
    // or -301 (refused by a text track) through the optional error; the list
    // operations append to out in the track's order.
    virtual KYZUFilterEffect* addFilterEffect(const KYZUResource& resource, double duration, int index,
                                              KYZU_ERROR_CODE* error) = 0;
    virtual KYZUFilterEffect* addFilterEffectCopy(const KYZUFilterEffect* effect, int index,
                                                  KYZU_ERROR_CODE* error) = 0;
    virtual bool removeFilterEffect(const std::string& uuid) = 0;
    virtual KYZUFilterEffect* filterEffect(const std::string& uuid) = 0;
    virtual void filterEffects(std::vector<KYZUFilterEffect*>& out) = 0;
    virtual size_t filterEffectCount() = 0;

    virtual KYZUAnimationEffect* addAnimationEffect(const KYZUResource& resource, double duration, int index,
                                                    KYZU_ERROR_CODE* error) = 0;
    virtual KYZUAnimationEffect* addAnimationEffectCopy(const KYZUAnimationEffect* effect, int index,
                                                        KYZU_ERROR_CODE* error) = 0;
    virtual bool removeAnimationEffect(const std::string& uuid) = 0;
    virtual KYZUAnimationEffect* animationEffect(const std::string& uuid) = 0;
    virtual void animationEffects(std::vector<KYZUAnimationEffect*>& out) = 0;
    virtual size_t animationEffectCount() = 0;

    virtual KYZUVideoEffect* addVideoEffect(const KYZUResource& resource, double duration, int index,
                                            KYZU_ERROR_CODE* error) = 0;
    virtual KYZUVideoEffect* addVideoEffectCopy(const KYZUVideoEffect* effect, int index,
                                                KYZU_ERROR_CODE* error) = 0;
    virtual bool removeVideoEffect(const std::string& uuid) = 0;
    virtual KYZUVideoEffect* videoEffect(const std::string& uuid) = 0;
    virtual void videoEffects(std::vector<KYZUVideoEffect*>& out) = 0;
    virtual size_t videoEffectCount() = 0;

    virtual KYZUGenericEffect* addGenericEffect(int genericType, double duration, int index,
                                                KYZU_ERROR_CODE* error) = 0;
    virtual KYZUGenericEffect* addGenericEffectCopy(const KYZUGenericEffect* effect, int index,
                                                    KYZU_ERROR_CODE* error) = 0;
    virtual bool removeGenericEffect(const std::string& uuid) = 0;
    virtual KYZUGenericEffect* genericEffect(const std::string& uuid) = 0;
    virtual void genericEffects(std::vector<KYZUGenericEffect*>& out) = 0;
    virtual size_t genericEffectCount() = 0;

    virtual KYZUTrackAnimationEffect* addTrackAnimationEffect(const KYZUResource& resource, double duration,
                                                              int index, KYZU_ERROR_CODE* error) = 0;
    virtual KYZUTrackAnimationEffect* addTrackAnimationEffectCopy(const KYZUTrackAnimationEffect* effect,
                                                                  int index, KYZU_ERROR_CODE* error) = 0;
    virtual KYZUTrackAnimationEffect* trackAnimationEffect(const std::string& uuid) = 0;
    virtual bool removeTrackAnimationEffect(const std::string& uuid) = 0;
    virtual void trackAnimationEffects(std::vector<KYZUTrackAnimationEffect*>& out) = 0;
    virtual size_t trackAnimationEffectCount() = 0;
};

}  // namespace KYEdit
