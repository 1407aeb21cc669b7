#pragma once

#include <rapidjson/fwd.h>

#include <atomic>
#include <string>

#include "Render/Edit/KYZUBaseEffect.h"
#include "Render/Edit/values/KYJsonWriter.h"

namespace KYEdit {

class KYPackage;
class KYRenderTrackImpl;

// What every effect of a visual track shares: its owning track, kind and
// id, its place in time kept in the track's material time (timeline
// seconds times the track's speed), its follow and extend types and its
// template speed, the activity test the managers ask every frame, and the
// "base" member of its JSON object.
class KYBaseEffectImpl : public virtual KYZUBaseEffect {
public:
    KYBaseEffectImpl(KYRenderTrackImpl* track, KYZUEffectType type);
    // For a copied track: the timing of source, a new id, the new owner.
    KYBaseEffectImpl(KYRenderTrackImpl* track, const KYBaseEffectImpl& source);
    ~KYBaseEffectImpl() override;

    bool isValid() override;
    KYZUEffectType effectType() override;
    double startTime() override;
    double duration() override;
    int followType() override;
    int extendType() override;
    std::string uuid() override;
    void setStartTime(double seconds) override;
    void setDuration(double seconds) override;
    void setFollowType(int type) override;
    void setExtendType(int type) override;
    void setSpeed(float speed) override;
    void fitSpeedToDuration(double seconds) override;
    float speed() override;
    double resourceDuration() override;

    // After every change of timing, speed, follow or extend type.
    virtual void refresh();
    // effective start <= t < effective start + effective duration, in track
    // material seconds, with the engine's time tolerance.
    virtual bool containsTime(const double& t);
    // Reads the "base" member of the effect's object.
    virtual void fromJson(const rapidjson::Value& effectObject);
    // Writes the "base" member into the object the caller opened.
    virtual void toJson(KYJsonWriter& writer);
    // The package the effect plays; null when none.
    virtual KYPackage* package() = 0;

    KYRenderTrackImpl* track() const { return mTrack; }
    // The start and duration the follow type gives, material seconds: from
    // the material's time 0 (0), from the visible start (1), ending the
    // start before the visible end (2), the whole visible part (3), never
    // (any other).
    double effectiveStart();
    double effectiveDuration();

protected:
    // The track's conversions; at speed 1 without a track.
    double toMaterial(double timelineSeconds) const;
    double toTimeline(double materialSeconds) const;

    // The host sets timing and speed from its editing thread while the
    // drawing thread asks containsTime: each value is an atomic of its own
    // (a frame may see a start and a duration from two sides of one edit,
    // never a torn value). The id and kind change only while the effect is
    // being read from JSON, before anyone else sees it.
    KYRenderTrackImpl* mTrack;
    KYZUEffectType mType;
    std::atomic<float> mSpeed{1.0f};
    std::string mUuid;
    std::atomic<double> mStart{0.0};
    std::atomic<double> mDuration{0.0};
    std::atomic<int> mFollowType{1};
    std::atomic<int> mExtendType{2};
};

}  // namespace KYEdit
