#pragma once

#include <string>

#include <QString>

#include "editor/model/AnimationRoles.h"
#include "editor/model/TrackItemModel.h"

namespace KYEdit {
class KYZUStickerTrack;
class KYZUTrackAnimationEffect;
}  // namespace KYEdit

namespace KYZUVideoEngine::Cutbench {

class ModelEditLock;

// The model of a sticker clip (kind 7): a sticker package on an engine
// sticker track, with an entrance, an exit and a loop animation of the
// whole track (track animations), found by uuid; an animation laid,
// replaced or taken off takes one engine lock. GUI thread.
class StickerTrackItemModel : public TrackItemModel {
public:
    // The engine's 3 s when the duration is not positive; no track for a
    // package the engine cannot read.
    StickerTrackItemModel(const QString& path, int startFrame, int durationFrames);
    // A clone carrying exactly the source's animation per role, under new
    // uuids.
    StickerTrackItemModel(const StickerTrackItemModel& other);

    KYEdit::KYZUStickerTrack* stickerTrack() const;
    KYEdit::KYZUTrackAnimationEffect* entranceAnimation() const;
    KYEdit::KYZUTrackAnimationEffect* exitAnimation() const;
    KYEdit::KYZUTrackAnimationEffect* loopAnimation() const;
    void setEntranceAnimation(const QString& packagePath);
    void setExitAnimation(const QString& packagePath);
    void setLoopAnimation(const QString& packagePath);
    // Roles 0 entrance, 1 exit, anything else loop. Entrance and exit last a
    // third of the clip, at most 1 s; a package that cannot be used keeps
    // the role's animation; an empty path removes it.
    void setAnimation(const QString& packagePath, int which);
    void setAnimationDuration(double seconds, int which);

private:
    StickerTrackItemModel(const StickerTrackItemModel& other, const ModelEditLock& hold);
    KYEdit::KYZUTrackAnimationEffect* animation(int which) const;

    AnimationIds mAnimations;
};

}  // namespace KYZUVideoEngine::Cutbench
