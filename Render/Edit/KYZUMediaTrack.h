#pragma once

#include "Render/Edit/KYEditExport.h"
#include "Render/Edit/KYZUAffine.h"
#include "Render/Edit/KYZURenderTrack.h"
#include "Render/Edit/KYZUSegmentPath.h"

namespace KYEdit {

class KYZUAudio;
class KYZUResource;
class KYZUShape;

// A track that shows user material: a video, a still image, a GIF, an image
// or video sequence, a texture of the host or a child composite. Besides
// the render track's placement it has a crop (a rectangle of the material
// placed by its own transform), a playback speed or speed curve, a freeze
// frame, reverse play, a vector mask and a transition into the next track
// of its group. Timeline seconds are seconds of the owning composite.
class KYEDIT_EXPORT KYZUMediaTrack : public virtual KYZURenderTrack {
public:
    KYZUMediaTrack() = default;
    ~KYZUMediaTrack() override = default;

    // Stills and textures (and a track without material).
    virtual bool isImage() = 0;
    // Null without material.
    virtual const KYZUResource* resource() = 0;
    // Shows new material of type 4, 1 or 2 (-201 invalid, -202 another
    // type: the old material stays); the track keeps its duration unless
    // the new material is shorter.
    virtual bool replaceResource(const KYZUResource& resource, KYZU_ERROR_CODE* error) = 0;
    // The crop size (project pixels) and the transform of the material in
    // it; (0, 0) or the material's own size with the identity shows it
    // uncropped.
    virtual void setCrop(int width, int height, const KYZUAffine& affine) = 0;
    virtual KYZUAffine cropAffine() = 0;
    virtual bool hasCrop() = 0;
    virtual void setBlendMode(int mode) = 0;
    virtual int blendMode() = 0;

    // Material seconds per timeline second; 0 and below are refused. The
    // visible start stays, the track's length becomes material length over
    // speed.
    virtual void setSpeed(double speed) = 0;
    // Speed along the clip (x across the clip, y the speed); the part above
    // 1 is scaled by range. An empty path keeps the constant speed.
    virtual void setSpeedCurve(const KYZUSegmentPath& curve, double range) = 0;
    virtual bool hasSpeedCurve() = 0;
    // The constant speed, or the curve's average speed.
    virtual double speed() = 0;
    virtual KYZUSegmentPath speedCurve() = 0;
    virtual double speedCurveRange() = 0;
    // Shows the material at the timeline seconds after its start on every
    // frame; below 0 does nothing.
    virtual void setFreezeTime(double seconds) = 0;
    virtual bool isFrozen() = 0;
    virtual void cancelFreeze() = 0;
    // -1 when not frozen.
    virtual double freezeTime() = 0;
    virtual void setPlayBackward(bool backward) = 0;
    virtual bool isPlayBackward() = 0;

    virtual bool hasTransition() = 0;
    // A transition package (type 10) into the next track of the group,
    // drawn over the last seconds of this one.
    virtual bool setTransition(const KYZUResource& transitionPackage, double duration,
                               KYZU_ERROR_CODE* error) = 0;
    virtual void removeTransition() = 0;
    virtual void setTransitionDuration(double seconds) = 0;
    virtual double transitionDuration() = 0;
    virtual const KYZUResource* transitionResource() = 0;

    // The mask outline in the track's pixels.
    virtual void setMaskShape(const KYZUShape& shape) = 0;
    virtual KYZUShape* maskShape() = 0;
    virtual void setMaskInverse(bool inverse) = 0;
    virtual bool hasMask() = 0;
    virtual bool isMaskInverse() = 0;
    // Drops the shape and sets the mask transform back to the identity;
    // nothing without a shape.
    virtual void removeMask() = 0;
    virtual void setMaskAffine(const KYZUAffine& affine) = 0;
    virtual const KYZUAffine& maskAffine() = 0;
    // The material's sound; null when it has none or the project's audio
    // is off.
    virtual KYZUAudio* audio() = 0;
};

}  // namespace KYEdit
