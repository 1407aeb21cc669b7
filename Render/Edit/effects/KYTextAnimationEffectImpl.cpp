/*
 * Keeps a text animation package together with a group of animators made from its presets, and
 * works out how that group is timed against the effect. setResource places a new group in a
 * pending slot and refresh computes its timing; takePendingGroup later moves it into the current
 * slot and passes on any changed timing. Each slot holds the package along with the group, so an
 * old package lives until its group is gone.
 */
#include "Render/Edit/effects/KYTextAnimationEffectImpl.h"

#include <rapidjson/document.h>

#include "Render/Edit/KYZUErrorCode.h"
#include "Render/Edit/KYZUResource.h"
#include "Render/Edit/effects/KYPackageEffectLoader.h"
#include "Render/Edit/packages/KYPackage.h"
#include "Render/Edit/packages/KYTextAnimationPackage.h"
#include "Render/Edit/tracks/KYRenderTrackImpl.h"
#include "Render/text/animation/TextAnimatorGroup.h"

namespace KYEdit {

using KYVideoEngine::Core::TextAnimatorGroup;

namespace {

constexpr int kTextAnimationResourceType = 8;

}  // namespace

KYTextAnimationEffectImpl::KYTextAnimationEffectImpl(KYRenderTrackImpl* track)
    : KYBaseEffectImpl(track, KYZUEffectTypeTextAnimation) {}

KYTextAnimationEffectImpl::KYTextAnimationEffectImpl(KYRenderTrackImpl* track,
                                                     const KYTextAnimationEffectImpl& source)
    : KYZUBaseEffect(), KYBaseEffectImpl(track, source) {
    // A copy owns a package of its own, probed afresh.
    const KYZUResource* resource = const_cast<KYTextAnimationEffectImpl&>(source).resource();
    // Goes through setResource with a copy of the resource, since the pointer belongs to the
    // source's package.
    if (resource) setResource(KYZUResource(*resource), nullptr);
}

KYTextAnimationEffectImpl::KYTextAnimationEffectImpl(KYRenderTrackImpl* track, const rapidjson::Value& object)
    : KYBaseEffectImpl(track, KYZUEffectTypeTextAnimation) {
    // Named with its class because a constructor does not dispatch to a further derived override.
    KYTextAnimationEffectImpl::fromJson(object);
}

KYTextAnimationEffectImpl::~KYTextAnimationEffectImpl() {
    clearGroup(mPendingGroup);
    clearGroup(mGroup);
    mPackage.reset();
}

void KYTextAnimationEffectImpl::clearGroup(GroupCopy& copy) {
    // The group first: it evaluates animators its package owns.
    copy.group.reset();
    copy.package.reset();
}

bool KYTextAnimationEffectImpl::setResource(const KYZUResource& package, KYZU_ERROR_CODE* error) {
    if (!package.isValid()) {
        setErrorCode(error, KYZU_ERROR_INVALID_RESOURCE);
        return false;
    }
    if (package.resourceType() != kTextAnimationResourceType) {
        setErrorCode(error, KYZU_ERROR_RESOURCE_TYPE);
        return false;
    }
    std::unique_ptr<KYPackage> created(
        KYPackage::create(package, mTrack ? mTrack->editManagerInternal() : nullptr));
    // The package passes from the unique to the shared pointer: released by created after a
    // successful cast, deleted by it after a failed one.
    std::shared_ptr<KYTextAnimationPackage> made(dynamic_cast<KYTextAnimationPackage*>(created.get()));
    if (!made) {
        setErrorCode(error, KYZU_ERROR_INVALID_RESOURCE);
        return false;
    }
    created.release();
    GroupCopy copy;
    // The group is built from the presets as a separate object, so the timing is set on it and not
    // on the package's own group. A package without presets leaves the group null.
    if (KYEditTextAnimatorGroup* presets = made->animatorGroup())
        copy.group = std::make_unique<TextAnimatorGroup>(*presets);
    copy.package = made;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mPackage = made;
        clearGroup(mPendingGroup);
        mPendingGroup = std::move(copy);
    }
    // Called once the lock is gone, because refresh takes the same mutex and a std::mutex cannot
    // be locked twice by one thread. It gives the new group its timing, which may depend on the
    // new package's duration.
    refresh();
    setErrorCode(error, KYZU_ERROR_NONE);
    return true;
}

const KYZUResource* KYTextAnimationEffectImpl::resource() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mPackage ? &mPackage->resource() : nullptr;
}

KYPackage* KYTextAnimationEffectImpl::package() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mPackage.get();
}

// Prefers the pending group, so a newly set package shows its animators before the swap. When the
// pending package has none, the current group is returned.
TextAnimatorGroup* KYTextAnimationEffectImpl::animatorGroup() {
    std::lock_guard<std::mutex> lock(mMutex);
    if (mPendingGroup.group) return mPendingGroup.group.get();
    return mGroup.group.get();
}

TextAnimatorGroup* KYTextAnimationEffectImpl::currentGroup() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mGroup.group.get();
}

void KYTextAnimationEffectImpl::applyTiming(const Timing& timing, TextAnimatorGroup* group) {
    if (!group) return;
    group->setStartTime(timing.start);
    group->setActiveDuration(timing.activeDuration);
    group->setLoop(timing.loop);
    group->setSpeed(timing.speed);
}

void KYTextAnimationEffectImpl::refresh() {
    const double length = effectiveDuration();
    std::lock_guard<std::mutex> lock(mMutex);
    mTiming.start = effectiveStart();
    mTiming.activeDuration = length;
    switch (extendType()) {
        case 0:
            mTiming.loop = true;
            mTiming.speed = speed();
            break;
        case 1:
            mTiming.loop = true;
            mTiming.speed = 1.0f;
            break;
        case 2:
            // Plays exactly once over the effect; a window of no length has
            // no speed that fits.
            mTiming.loop = false;
            // A package of duration 2 in an effect of length 4 plays at speed 0.5; in a length of
            // 1 it plays at 2.
            mTiming.speed = mPackage && length > 1e-6
                                ? static_cast<float>(mPackage->resource().duration() / length)
                                : 1.0f;
            break;
        case 3:
            mTiming.loop = false;
            mTiming.speed = 1.0f;
            break;
        // An unknown extend type keeps the loop and speed of the last refresh; start and duration
        // are still updated.
        default:
            break;
    }
    // A pending group is not drawn yet: it takes the timing at once.
    applyTiming(mTiming, mPendingGroup.group.get());
    // The current group is left alone here and gets the new timing in takePendingGroup.
    mTimingChanged = true;
}

bool KYTextAnimationEffectImpl::takePendingGroup() {
    std::lock_guard<std::mutex> lock(mMutex);
    // The package counts too: one without animators also replaces the current group, which then
    // becomes null, and true is returned.
    const bool replaced = mPendingGroup.group || mPendingGroup.package;
    if (replaced) {
        clearGroup(mGroup);
        mGroup = std::move(mPendingGroup);
        mPendingGroup = GroupCopy();
    }
    if (mTimingChanged) {
        applyTiming(mTiming, mGroup.group.get());
        mTimingChanged = false;
    }
    return replaced;
}

void KYTextAnimationEffectImpl::fromJson(const rapidjson::Value& effectObject) {
    // The base values are read first, because setResource below computes the timing from them.
    KYBaseEffectImpl::fromJson(effectObject);
    const rapidjson::Value* pack = KYPackageEffectLoader::packObject(effectObject, "t_anim");
    if (!pack) return;
    KYZUResource resource =
        KYPackage::resourceFromJson(*pack, mTrack ? mTrack->editManagerInternal() : nullptr);
    // An invalid resource, like a missing "pack", leaves the package already held in place.
    if (resource.isValid()) setResource(resource, nullptr);
}

void KYTextAnimationEffectImpl::toJson(KYJsonWriter& writer) {
    writer.StartObject();
    KYBaseEffectImpl::toJson(writer);
    // Written even without a package, as an empty object, in which packObject finds no "pack" when
    // it is read back.
    writer.Key("t_anim");
    writer.StartObject();
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (mPackage) {
            writer.Key("pack");
            KYPackage::toJson(mPackage.get(), writer);
        }
    }
    writer.EndObject();
    writer.EndObject();
}

}  // namespace KYEdit
