#pragma once

#include <map>
#include <string>

#include <QString>

#include "editor/model/ItemModel.h"

namespace KYEdit {
class KYZUBaseEffect;
class KYZURenderTrack;
class KYZUResource;
}  // namespace KYEdit

namespace KYZUVideoEngine::Cutbench {

// What the filter and effect clips share: a clip without a track of its
// own that lays one package effect on every media clip it overlaps in time,
// timed to the overlap (start and duration from the media clip's start).
// The first effect comes from the package and is the template; the others
// are copies of it. The applied effects are kept by the ids of their media
// tracks and looked up at every use, so a project rebuilt at a new size,
// or a track that is gone, leaves no dangling entry. Moving, trimming,
// resizing, enabling or a new package re-applies the clip everywhere;
// disabling takes it off. Each of these, on all the clips it reaches, is one
// hold of the engine lock (taken only when there is a media clip to cover or
// an effect to take off), so that no frame draws it on some clips and not
// on others; the clip's value (speed, strength) takes none. GUI thread.
class CoveringItemModel : public ItemModel {
public:
    CoveringItemModel(const QString& path, int kind, int startFrame, int durationFrames);
    // Times and switch only: a copy covers nothing until it is changed.
    CoveringItemModel(const CoveringItemModel& other);

    void setStartTime(double seconds) override;
    void setDurationFrames(int frames) override;
    void setDuration(double seconds) override;
    void trimStartFrames(int frames) override;
    void trimStartTo(double seconds) override;
    // A covering clip has no in-point: these do nothing.
    void setSourceOffsetFrames(int frames) override;
    void setSourceOffset(double seconds) override;
    void setStartFrame(int frames) override;
    void setEnabled(bool on) override;

    // Every media clip of every media row of the timeline, in row order.
    void applyToAll();
    // Places, re-times or takes off the clip's effect on the media clip.
    void applyToClip(ItemModel* mediaClip);
    void updateClip(ItemModel* mediaClip) { applyToClip(mediaClip); }
    void removeFrom(ItemModel* mediaClip);
    void removeFromAll();
    bool isAppliedTo(KYEdit::KYZURenderTrack* track) const;
    // The spans share a stretch of positive length.
    bool overlaps(ItemModel* mediaClip) const;
    // Takes the old package off everywhere and applies the new one.
    void setPath(const QString& packagePath);

protected:
    // The kind's part: its package type and its effect operations on a
    // track. addFromPackage and the value run on effects this model made.
    virtual int packageType() const = 0;
    virtual KYEdit::KYZUBaseEffect* findOn(KYEdit::KYZURenderTrack& track, const std::string& uuid) const = 0;
    virtual KYEdit::KYZUBaseEffect* addFromPackage(KYEdit::KYZURenderTrack& track,
                                                   const KYEdit::KYZUResource& package, double seconds) = 0;
    virtual KYEdit::KYZUBaseEffect* addCopy(KYEdit::KYZURenderTrack& track,
                                            KYEdit::KYZUBaseEffect& source) = 0;
    virtual void removeOn(KYEdit::KYZURenderTrack& track, const std::string& uuid) = 0;
    // After the first effect from the package is placed, before its value.
    virtual void prepareTemplate(KYEdit::KYZUBaseEffect& effect) = 0;
    // The clip's value (effect speed, filter strength).
    virtual void applyValue(KYEdit::KYZUBaseEffect& effect) = 0;

    // The template effect, or null when it or its track is gone.
    KYEdit::KYZUBaseEffect* templateEffectOf() const;
    // The kind's value to every applied effect that still exists.
    void applyValueToAll();

private:
    KYEdit::KYZURenderTrack* trackOf(const std::string& trackId) const;
    void place(KYEdit::KYZUBaseEffect& effect, double offset, double length);
    void placeFromPackage(KYEdit::KYZURenderTrack& track, double offset, double length);

    std::string mTemplateEffectId;
    std::string mTemplateTrackId;
    // Media track id to the uuid of the effect this clip put there.
    std::map<std::string, std::string> mApplied;
};

}  // namespace KYZUVideoEngine::Cutbench
