#pragma once

#include <rapidjson/fwd.h>

#include <memory>
#include <mutex>

#include "Render/Edit/KYZUTextAnimationEffect.h"
#include "Render/Edit/effects/KYBaseEffectImpl.h"

namespace KYVideoEngine::Core {
class TextAnimatorGroup;
}

namespace KYEdit {

class KYTextAnimationPackage;
class KYZUResource;

// A text-animation package (resource type 8) on a text track: its own copy
// of the package's animator group, timed from the effect; the bubble
// manager hands the active groups to the text source. Its JSON kind member
// is "t_anim" with, when a package is held, "pack".
class KYTextAnimationEffectImpl : public KYZUTextAnimationEffect, public KYBaseEffectImpl {
public:
    explicit KYTextAnimationEffectImpl(KYRenderTrackImpl* track);
    KYTextAnimationEffectImpl(KYRenderTrackImpl* track, const KYTextAnimationEffectImpl& source);
    KYTextAnimationEffectImpl(KYRenderTrackImpl* track, const rapidjson::Value& object);
    ~KYTextAnimationEffectImpl() override;

    bool setResource(const KYZUResource& package, KYZU_ERROR_CODE* error) override;
    const KYZUResource* resource() override;
    KYPackage* package() override;
    // Gives the effect's timing to its group.
    void refresh() override;
    void fromJson(const rapidjson::Value& effectObject) override;
    void toJson(KYJsonWriter& writer) override;

    // The pending group, else the one in use, else null.
    KYVideoEngine::Core::TextAnimatorGroup* animatorGroup();
    // Drawing thread, once per frame: makes a group set since the last frame
    // the one in use (true when it changed) and gives the group in use the
    // timing set since.
    bool takePendingGroup();
    // Drawing thread: the group in use, or null.
    KYVideoEngine::Core::TextAnimatorGroup* currentGroup();

private:
    // A group copy shares the animators of its package's group, so each
    // copy keeps the package it came from alive.
    struct GroupCopy {
        std::unique_ptr<KYVideoEngine::Core::TextAnimatorGroup> group;
        std::shared_ptr<KYTextAnimationPackage> package;
    };

    // What refresh gives a group; loop and speed stay as they were for an
    // extend type without a rule.
    struct Timing {
        double start = 0.0;
        double activeDuration = 0.0;
        bool loop = true;
        float speed = 1.0f;
    };

    void clearGroup(GroupCopy& copy);
    static void applyTiming(const Timing& timing, KYVideoEngine::Core::TextAnimatorGroup* group);

    std::shared_ptr<KYTextAnimationPackage> mPackage;
    std::mutex mMutex;
    GroupCopy mGroup;
    GroupCopy mPendingGroup;
    // The group in use is only written on the drawing thread: the editing
    // thread leaves its timing here.
    Timing mTiming;
    bool mTimingChanged = false;
};

}  // namespace KYEdit
