#pragma once

#include <memory>
#include <string>

#include <QList>
#include <QPointF>
#include <QString>

#include "Render/Edit/KYZUVariant.h"
#include "editor/model/AnimationRoles.h"
#include "editor/model/TrackItemModel.h"

namespace KYEdit {
class KYZUAnimationEffect;
class KYZUBaseEffect;
class KYZUFilterEffect;
class KYZUGenericEffect;
class KYZUMediaTrack;
}  // namespace KYEdit

namespace KYZUVideoEngine::Cutbench {

class ItemMaskModel;
class ModelEditLock;

// The model of a media clip (kind 1): a video or a still image on an engine
// media track. Besides what every visual clip has, it has a mask, a speed
// or speed curve, a freeze frame, a transition into the next clip of its
// row (the clip's track is longer by the transition's length), the volume
// of its sound, and six effects of its own found by uuid: a colour
// adjustment, a filter, a video effect and an entrance, exit and loop
// animation. Speed, curve, freeze and transition changes, and laying,
// replacing or taking off an effect (the colour adjustment when it is first
// made), take one engine lock each; effect values, the mask's placement and
// the volume take none. Colour keys 0 to 8:
// brightness, contrast, saturation, sharpen, highlight, shadow, exposure,
// hue, cct (the colour temperature), in percent of the engine's values.
// GUI thread.
class AssetTrackItemModel : public TrackItemModel {
public:
    // A 6 s track for a still, the material's length for a video, fitted
    // inside the canvas with its aspect kept and centred; no track for a
    // file the engine cannot read.
    AssetTrackItemModel(const QString& path, int startFrame);
    // A clone of the track without a transition (as long as the clip's own
    // part), carrying exactly one colour adjustment, filter, video effect
    // and animation per role of the source, under new uuids.
    AssetTrackItemModel(const AssetTrackItemModel& other);
    // Takes the filter and effect clips off the track, then deletes it.
    ~AssetTrackItemModel() override;

    KYEdit::KYZUMediaTrack* mediaTrack() const;
    ItemMaskModel* maskModel() const { return mMask.get(); }
    bool hasMask() const;
    // The picture fitted inside the canvas, its aspect kept, and centred.
    void placeOnCanvas() override;

    // Adds the transition's length to the track; re-times the covering
    // clips' effects and the clip's colour, filter and video effect.
    void setDuration(double seconds) override;
    void setSpeed(float speed);
    float speed() const;
    // Cubic segments (start, control 1, control 2, end); an empty list
    // changes nothing.
    void setSpeedCurve(const QList<QList<QPointF>>& segments);
    // Freezes the picture at the project frame; a negative frame thaws it.
    void setFreezeTime(int frame);
    bool hasFreezeFrame() const;
    // A 1 s transition from the package; an empty path removes it.
    void setTransition(const QString& packagePath);
    bool hasTransition() const;
    // The transition at this clip's end goes to the later clip, which now
    // ends at that join (the second part of a cut): this clip loses it and
    // ends where its own part ends, the later one is longer by it.
    void handTransitionTo(AssetTrackItemModel& later);
    void setTransitionDuration(float seconds);
    // The transition's length on the timeline now, as the track has it
    // (which follows the clip's speed); 0 without a transition.
    float transitionDuration() const;
    // Percent; 100 without sound.
    void setVolume(int percent);
    int volume() const;

    // Made as long as the clip when first asked for.
    KYEdit::KYZUGenericEffect* colorEffect();
    KYEdit::KYZUVariant colorAttribute(const std::string& name);
    int colorValue(int key);
    void setColorValue(int key, int percent);
    KYEdit::KYZUFilterEffect* filterEffect() const;
    // A package that cannot be used keeps the current filter; empty removes it.
    void setFilter(const QString& packagePath);
    int filterIntensity() const;
    void setFilterIntensity(int percent);
    KYEdit::KYZUBaseEffect* videoEffect() const;
    // The same package again changes nothing; one that cannot be used keeps
    // the current effect; empty removes it.
    void setVideoEffect(const QString& packagePath);
    KYEdit::KYZUAnimationEffect* entranceAnimation() const;
    KYEdit::KYZUAnimationEffect* exitAnimation() const;
    KYEdit::KYZUAnimationEffect* loopAnimation() const;
    void setEntranceAnimation(const QString& packagePath);
    void setExitAnimation(const QString& packagePath);
    void setLoopAnimation(const QString& packagePath);
    // Roles 0 entrance, 1 exit, anything else loop. Entrance and exit last a
    // third of the clip, at most 1 s; a package that cannot be used keeps
    // the role's animation.
    void setAnimation(const QString& packagePath, int which);
    void setAnimationDuration(double seconds, int which);

private:
    // Seconds: where the clip's own part ends, its transition left out.
    double ownEndTime() const;
    // A speed or curve made the own part end after formerEnd: the timeline
    // moves the clips after it on its row.
    void makeRoomAfter(double formerEnd);
    // The copy runs inside the hold that the clone took.
    AssetTrackItemModel(const AssetTrackItemModel& other, const ModelEditLock& hold);
    void copyEffectsFrom(const AssetTrackItemModel& other);
    void retimeOwnEffects();
    KYEdit::KYZUAnimationEffect* animation(int which) const;

    std::string mVideoEffectId;
    std::string mColorEffectId;
    std::string mFilterId;
    AnimationIds mAnimations;
    std::unique_ptr<ItemMaskModel> mMask;
};

}  // namespace KYZUVideoEngine::Cutbench
