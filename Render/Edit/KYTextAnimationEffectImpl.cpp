/*
 * Holds a text-animation package and the animator group that plays it, and fits the group's timing
 * to the effect's window. setResource checks and loads a package, copies its preset group into
 * mPendingGroup and calls refresh to set the timing. takePendingGroup then moves the pending group
 * into mGroup, so a group in use is not replaced in the middle of setResource. mMutex guards the
 * package and both groups, and the accessors lock it themselves.
 */
#include "Render/Edit/KYTextAnimationEffectImpl.h"

#include <rapidjson/document.h>
#include <rapidjson/pointer.h>

#include "Render/Edit/KYPackage.h"
#include "Render/Edit/KYRenderTrackImpl.h"
#include "Render/Edit/KYTextAnimationPackage.h"
#include "Render/Edit/KYZUErrorCode.h"
#include "Render/Edit/KYZUResource.h"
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
    // A source without a package gives a copy without one.
    if (resource) setResource(KYZUResource(*resource), nullptr);
}

KYTextAnimationEffectImpl::KYTextAnimationEffectImpl(KYRenderTrackImpl* track, const rapidjson::Value& object)
    : KYBaseEffectImpl(track, KYZUEffectTypeTextAnimation) {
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
    std::unique_ptr<KYPackage> created(KYPackage::create(package, mTrack ? mTrack->editManagerInternal() : nullptr));
    std::shared_ptr<KYTextAnimationPackage> made(dynamic_cast<KYTextAnimationPackage*>(created.get()));
    // If the cast fails, created still owns the package and frees it. Otherwise made owns it, and
    // the release below prevents a second delete.
    if (!made) {
        setErrorCode(error, KYZU_ERROR_INVALID_RESOURCE);
        return false;
    }
    created.release();
    GroupCopy copy;
    // The group is a copy, so the timing refresh writes does not reach the package's presets. A
    // package without presets still becomes pending, with an empty group.
    if (KYEditTextAnimatorGroup* presets = made->animatorGroup())
        copy.group = std::make_unique<TextAnimatorGroup>(*presets);
    copy.package = made;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mPackage = made;
        // A pending group that was never taken is dropped here; mGroup is left alone.
        clearGroup(mPendingGroup);
        mPendingGroup = std::move(copy);
    }
    // Must stay outside the locked block: refresh locks mMutex through animatorGroup, and a
    // std::mutex cannot be locked twice by one thread.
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

TextAnimatorGroup* KYTextAnimationEffectImpl::animatorGroup() {
    std::lock_guard<std::mutex> lock(mMutex);
    // The pending group comes first, so a refresh right after setResource times the new animation.
    if (mPendingGroup.group) return mPendingGroup.group.get();
    return mGroup.group.get();
}

void KYTextAnimationEffectImpl::refresh() {
    TextAnimatorGroup* group = animatorGroup();
    if (!group) return;
    const double length = effectiveDuration();
    group->setStartTime(effectiveStart());
    group->setActiveDuration(length);
    bool loop = true;
    float speed = 1.0f;
    // Type 0 loops at the effect's speed and type 1 loops at speed 1. Type 2 plays once, stretched
    // to the window: a 2 s package in a 4 s window runs at 0.5. Type 3 plays once at speed 1.
    switch (extendType()) {
        case 0:
            speed = this->speed();
            break;
        case 1:
            break;
        case 2: {
            loop = false;
            KYPackage* held = package();
            // A window of no length plays nothing: no speed can fit it.
            if (held && length > 1e-6) speed = static_cast<float>(held->resource().duration() / length);
            break;
        }
        case 3:
            loop = false;
            break;
        default:
            // An unknown type keeps the group's earlier loop and speed, though its start and
            // duration are already updated.
            return;
    }
    group->setLoop(loop);
    group->setSpeed(speed);
}

bool KYTextAnimationEffectImpl::takePendingGroup() {
    std::lock_guard<std::mutex> lock(mMutex);
    // A package alone also counts as pending, so setting one without presets still clears the old
    // group.
    if (!mPendingGroup.group && !mPendingGroup.package) return false;
    clearGroup(mGroup);
    mGroup = std::move(mPendingGroup);
    mPendingGroup = GroupCopy();
    return true;
}

void KYTextAnimationEffectImpl::fromJson(const rapidjson::Value& effectObject) {
    // The base part is read first, because setResource below ends in refresh, which uses the
    // effect's timing.
    KYBaseEffectImpl::fromJson(effectObject);
    if (!effectObject.IsObject()) return;
    const rapidjson::Value* pack = rapidjson::Pointer("/t_anim/pack").Get(effectObject);
    if (!pack || !pack->IsObject()) return;
    KYZUResource resource = KYPackage::resourceFromJson(*pack, mTrack ? mTrack->editManagerInternal() : nullptr);
    if (resource.isValid()) setResource(resource, nullptr);
}

void KYTextAnimationEffectImpl::toJson(KYJsonWriter& writer) {
    writer.StartObject();
    KYBaseEffectImpl::toJson(writer);
    writer.Key("t_anim");
    writer.StartObject();
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // Without a package "t_anim" is written as an empty object, which fromJson accepts and
        // leaves the effect without a package.
        if (mPackage) {
            writer.Key("pack");
            KYPackage::toJson(mPackage.get(), writer);
        }
    }
    writer.EndObject();
    writer.EndObject();
}

}  // namespace KYEdit
