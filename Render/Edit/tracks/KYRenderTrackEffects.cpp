// The effect operations of a render track: each kind of effect lives in
// its own manager, made on first use; the track checks the resource and
// its own kind, and hands the rest to the manager.
#include <vector>

#include "Render/Edit/KYZUResource.h"
#include "Render/Edit/effects/KYAnimationEffectImpl.h"
#include "Render/Edit/effects/KYAnimationEffectManager.h"
#include "Render/Edit/effects/KYFilterEffectImpl.h"
#include "Render/Edit/effects/KYFilterEffectManager.h"
#include "Render/Edit/effects/KYGenericEffectImpl.h"
#include "Render/Edit/effects/KYGenericEffectManager.h"
#include "Render/Edit/effects/KYTrackAnimationEffectImpl.h"
#include "Render/Edit/effects/KYTrackAnimationEffectManager.h"
#include "Render/Edit/effects/KYVideoEffectImpl.h"
#include "Render/Edit/effects/KYVideoEffectManager.h"
#include "Render/Edit/tracks/KYRenderTrackImpl.h"

namespace KYEdit {

namespace {

// -201 for an invalid resource, -202 for one of another type; 0 when it fits.
KYZU_ERROR_CODE checkResource(const KYZUResource& resource, KYZUResourceType wanted) {
    // Validity is tested before type, so a resource that fails both tests is reported as -201,
    // never as -202. The type must match exactly: a track animation resource given where an
    // animation is wanted yields -202.
    if (!resource.isValid()) return KYZU_ERROR_INVALID_RESOURCE;
    if (resource.resourceType() != wanted) return KYZU_ERROR_RESOURCE_TYPE;
    return KYZU_ERROR_NONE;
}

// The effect with its duration and error 0, or null with -1.
template <typename Effect>
Effect* madeEffect(Effect* effect, double duration, KYZU_ERROR_CODE* error) {
    // The pointer comes straight from a manager's addEffect, so null here means the manager made
    // nothing. The duration is then left unused.
    if (!effect) {
        setErrorCode(error, KYZU_ERROR_INVALID_ARGUMENT);
        return nullptr;
    }
    // The effect has already been through the manager's addEffect by now; the duration is applied
    // to it afterwards, because the addEffect calls that feed this helper take no duration.
    effect->setDuration(duration);
    setErrorCode(error, KYZU_ERROR_NONE);
    return effect;
}

// A copy with error 0, or null with -201.
template <typename Effect>
Effect* copiedEffect(Effect* effect, KYZU_ERROR_CODE* error) {
    // Null stands for two cases the caller cannot tell apart: the source was not of the expected
    // implementation class, or the manager returned no copy. Unlike madeEffect, this sets no
    // duration, so the copy keeps whatever addEffectCopy gave it.
    setErrorCode(error, effect ? KYZU_ERROR_NONE : KYZU_ERROR_INVALID_RESOURCE);
    return effect;
}

// The manager's effects as the interface hands them out, after what out held.
template <typename Interface, typename Manager, typename Impl>
void appendEffects(Manager* manager, std::vector<Interface*>& out) {
    // A null manager means no effect of this kind was ever added or copied in, so out stays
    // exactly as the caller passed it.
    if (!manager) return;
    // A vector of Impl pointers cannot be passed as a vector of Interface pointers, so the manager
    // fills a local list and each pointer is converted on its own as it is pushed. If out holds 2
    // entries and the manager lists 3, out ends with 5, the new ones last and in the manager's
    // order.
    std::vector<Impl*> listed;
    manager->effects(listed);
    for (Impl* effect : listed) out.push_back(effect);
}

}  // namespace

// True means refused, with the error already written, so the caller just returns null. On false
// the error is not touched, and the caller still has to set it on its later paths.
bool KYRenderTrackImpl::refusesForText(KYZU_ERROR_CODE* error) {
    if (mTrackType != KYZUTrackTypeText) return false;
    setErrorCode(error, KYZU_ERROR_TRACK_REFUSED);
    return true;
}

// Only the paths that add or copy an effect go through this getter and its four siblings. Lookups,
// removals, listings and counts test the member pointer instead, so asking a track about its
// effects never creates a manager.
KYGenericEffectManager* KYRenderTrackImpl::genericEffectManager() {
    if (!mGenericManager) mGenericManager = new KYGenericEffectManager(this);
    return mGenericManager;
}

KYFilterEffectManager* KYRenderTrackImpl::filterEffectManager() {
    if (!mFilterManager) mFilterManager = new KYFilterEffectManager(this);
    return mFilterManager;
}

KYAnimationEffectManager* KYRenderTrackImpl::animationEffectManager() {
    if (!mAnimationManager) mAnimationManager = new KYAnimationEffectManager(this);
    return mAnimationManager;
}

KYVideoEffectManager* KYRenderTrackImpl::videoEffectManager() {
    if (!mVideoEffectManager) mVideoEffectManager = new KYVideoEffectManager(this);
    return mVideoEffectManager;
}

KYTrackAnimationEffectManager* KYRenderTrackImpl::trackAnimationEffectManager() {
    if (!mTrackAnimationManager) mTrackAnimationManager = new KYTrackAnimationEffectManager(this);
    return mTrackAnimationManager;
}

// Expects a track whose own managers are still null: each pointer is overwritten, not merged with
// what it held. A kind that the other track never used stays null here too, and its manager is
// made on the first add as usual. Passing this binds the new managers to the receiving track
// rather than to the source.
void KYRenderTrackImpl::copyEffectsFrom(const KYRenderTrackImpl& other) {
    if (other.mFilterManager) mFilterManager = new KYFilterEffectManager(this, *other.mFilterManager);
    if (other.mAnimationManager)
        mAnimationManager = new KYAnimationEffectManager(this, *other.mAnimationManager);
    if (other.mVideoEffectManager) {
        mVideoEffectManager = new KYVideoEffectManager(this, *other.mVideoEffectManager);
    }
    if (other.mGenericManager) mGenericManager = new KYGenericEffectManager(this, *other.mGenericManager);
    if (other.mTrackAnimationManager) {
        mTrackAnimationManager = new KYTrackAnimationEffectManager(this, *other.mTrackAnimationManager);
    }
}

// ---- filters ----

KYZUFilterEffect* KYRenderTrackImpl::addFilterEffect(const KYZUResource& resource, double duration, int index,
                                                     KYZU_ERROR_CODE* error) {
    // The resource is checked before the track kind. A text track given an animation resource here
    // therefore reports -202, and the track refusal appears only once the resource fits.
    const KYZU_ERROR_CODE check = checkResource(resource, KYZUResourceTypeFilter);
    if (check != KYZU_ERROR_NONE) {
        setErrorCode(error, check);
        return nullptr;
    }
    if (refusesForText(error)) return nullptr;
    // The manager is first asked for at this point, after both checks, so a refused call leaves
    // the track without one. A null from addEffect is reported as -1, not as a resource error.
    return madeEffect(filterEffectManager()->addEffect(resource, index), duration, error);
}

KYZUFilterEffect* KYRenderTrackImpl::addFilterEffectCopy(const KYZUFilterEffect* effect, int index,
                                                         KYZU_ERROR_CODE* error) {
    // With no resource to check, the track kind comes first: a text track refuses even a null
    // source with the track error, not -201.
    if (refusesForText(error)) return nullptr;
    // The cast gives null both for a null argument and for an effect of another implementation
    // class. The conditional below then skips the getter, so a bad source does not create a
    // manager.
    const auto* source = dynamic_cast<const KYFilterEffectImpl*>(effect);
    return copiedEffect(source ? filterEffectManager()->addEffectCopy(source, index) : nullptr, error);
}

bool KYRenderTrackImpl::removeFilterEffect(const std::string& uuid) {
    // Without a manager there is nothing to remove, and the result is false, the same as any
    // failed removal.
    return mFilterManager && mFilterManager->removeEffect(uuid);
}

KYZUFilterEffect* KYRenderTrackImpl::filterEffect(const std::string& uuid) {
    return mFilterManager ? mFilterManager->effect(uuid) : nullptr;
}

void KYRenderTrackImpl::filterEffects(std::vector<KYZUFilterEffect*>& out) {
    // Impl appears in no parameter of appendEffects, so it cannot be deduced; as it is the last
    // template argument, all three have to be spelled out.
    appendEffects<KYZUFilterEffect, KYFilterEffectManager, KYFilterEffectImpl>(mFilterManager, out);
}

size_t KYRenderTrackImpl::filterEffectCount() {
    return mFilterManager ? mFilterManager->effectCount() : 0;
}

// ---- animations ----

KYZUAnimationEffect* KYRenderTrackImpl::addAnimationEffect(const KYZUResource& resource, double duration,
                                                           int index, KYZU_ERROR_CODE* error) {
    const KYZU_ERROR_CODE check = checkResource(resource, KYZUResourceTypeAnimation);
    if (check != KYZU_ERROR_NONE) {
        setErrorCode(error, check);
        return nullptr;
    }
    // Clip animations are refused on text tracks, while the track animations further down are not;
    // the two kinds have separate resource types and managers.
    if (refusesForText(error)) return nullptr;
    return madeEffect(animationEffectManager()->addEffect(resource, index), duration, error);
}

KYZUAnimationEffect* KYRenderTrackImpl::addAnimationEffectCopy(const KYZUAnimationEffect* effect, int index,
                                                               KYZU_ERROR_CODE* error) {
    if (refusesForText(error)) return nullptr;
    const auto* source = dynamic_cast<const KYAnimationEffectImpl*>(effect);
    return copiedEffect(source ? animationEffectManager()->addEffectCopy(source, index) : nullptr, error);
}

bool KYRenderTrackImpl::removeAnimationEffect(const std::string& uuid) {
    return mAnimationManager && mAnimationManager->removeEffect(uuid);
}

KYZUAnimationEffect* KYRenderTrackImpl::animationEffect(const std::string& uuid) {
    return mAnimationManager ? mAnimationManager->effect(uuid) : nullptr;
}

void KYRenderTrackImpl::animationEffects(std::vector<KYZUAnimationEffect*>& out) {
    appendEffects<KYZUAnimationEffect, KYAnimationEffectManager, KYAnimationEffectImpl>(mAnimationManager,
                                                                                        out);
}

size_t KYRenderTrackImpl::animationEffectCount() {
    return mAnimationManager ? mAnimationManager->effectCount() : 0;
}

// ---- video effects ----

KYZUVideoEffect* KYRenderTrackImpl::addVideoEffect(const KYZUResource& resource, double duration, int index,
                                                   KYZU_ERROR_CODE* error) {
    const KYZU_ERROR_CODE check = checkResource(resource, KYZUResourceTypeVideoEffect);
    if (check != KYZU_ERROR_NONE) {
        setErrorCode(error, check);
        return nullptr;
    }
    if (refusesForText(error)) return nullptr;
    return madeEffect(videoEffectManager()->addEffect(resource, index), duration, error);
}

KYZUVideoEffect* KYRenderTrackImpl::addVideoEffectCopy(const KYZUVideoEffect* effect, int index,
                                                       KYZU_ERROR_CODE* error) {
    if (refusesForText(error)) return nullptr;
    const auto* source = dynamic_cast<const KYVideoEffectImpl*>(effect);
    return copiedEffect(source ? videoEffectManager()->addEffectCopy(source, index) : nullptr, error);
}

bool KYRenderTrackImpl::removeVideoEffect(const std::string& uuid) {
    return mVideoEffectManager && mVideoEffectManager->removeEffect(uuid);
}

KYZUVideoEffect* KYRenderTrackImpl::videoEffect(const std::string& uuid) {
    return mVideoEffectManager ? mVideoEffectManager->effect(uuid) : nullptr;
}

void KYRenderTrackImpl::videoEffects(std::vector<KYZUVideoEffect*>& out) {
    appendEffects<KYZUVideoEffect, KYVideoEffectManager, KYVideoEffectImpl>(mVideoEffectManager, out);
}

size_t KYRenderTrackImpl::videoEffectCount() {
    return mVideoEffectManager ? mVideoEffectManager->effectCount() : 0;
}

// ---- generic effects ----

KYZUGenericEffect* KYRenderTrackImpl::addGenericEffect(int genericType, double duration, int index,
                                                       KYZU_ERROR_CODE* error) {
    // A generic effect is chosen by number and has no resource, so -201 and -202 cannot come from
    // this call. The number is passed on unchecked, and a null from the manager becomes -1.
    if (refusesForText(error)) return nullptr;
    return madeEffect(genericEffectManager()->addEffect(genericType, index), duration, error);
}

KYZUGenericEffect* KYRenderTrackImpl::addGenericEffectCopy(const KYZUGenericEffect* effect, int index,
                                                           KYZU_ERROR_CODE* error) {
    if (refusesForText(error)) return nullptr;
    const auto* source = dynamic_cast<const KYGenericEffectImpl*>(effect);
    return copiedEffect(source ? genericEffectManager()->addEffectCopy(source, index) : nullptr, error);
}

bool KYRenderTrackImpl::removeGenericEffect(const std::string& uuid) {
    return mGenericManager && mGenericManager->removeEffect(uuid);
}

KYZUGenericEffect* KYRenderTrackImpl::genericEffect(const std::string& uuid) {
    return mGenericManager ? mGenericManager->effect(uuid) : nullptr;
}

void KYRenderTrackImpl::genericEffects(std::vector<KYZUGenericEffect*>& out) {
    appendEffects<KYZUGenericEffect, KYGenericEffectManager, KYGenericEffectImpl>(mGenericManager, out);
}

size_t KYRenderTrackImpl::genericEffectCount() {
    return mGenericManager ? mGenericManager->effectCount() : 0;
}

// ---- track animations (text tracks take them too) ----

KYZUTrackAnimationEffect* KYRenderTrackImpl::addTrackAnimationEffect(const KYZUResource& resource,
                                                                     double duration, int index,
                                                                     KYZU_ERROR_CODE* error) {
    // There is no refusesForText step here or in the copy below, which is what lets text tracks
    // carry these effects. Adding one for symmetry with the other kinds would take that away.
    const KYZU_ERROR_CODE check = checkResource(resource, KYZUResourceTypeTrackAnimation);
    if (check != KYZU_ERROR_NONE) {
        setErrorCode(error, check);
        return nullptr;
    }
    // This manager takes the duration as an argument of addEffect, so the call does not go through
    // madeEffect and no setDuration follows.
    KYTrackAnimationEffectImpl* made = trackAnimationEffectManager()->addEffect(resource, duration, index);
    // A null from the manager is reported as -201 here, where the other add methods report -1.
    // Callers that tell errors apart see this difference between the kinds.
    setErrorCode(error, made ? KYZU_ERROR_NONE : KYZU_ERROR_INVALID_RESOURCE);
    return made;
}

KYZUTrackAnimationEffect* KYRenderTrackImpl::addTrackAnimationEffectCopy(
    const KYZUTrackAnimationEffect* effect, int index, KYZU_ERROR_CODE* error) {
    // As with the other copies, a null or foreign source ends as -201 with no manager made; here
    // that is the only kind of failure, since no track is refused.
    const auto* source = dynamic_cast<const KYTrackAnimationEffectImpl*>(effect);
    return copiedEffect(source ? trackAnimationEffectManager()->addEffectCopy(source, index) : nullptr,
                        error);
}

KYZUTrackAnimationEffect* KYRenderTrackImpl::trackAnimationEffect(const std::string& uuid) {
    return mTrackAnimationManager ? mTrackAnimationManager->effect(uuid) : nullptr;
}

bool KYRenderTrackImpl::removeTrackAnimationEffect(const std::string& uuid) {
    return mTrackAnimationManager && mTrackAnimationManager->removeEffect(uuid);
}

void KYRenderTrackImpl::trackAnimationEffects(std::vector<KYZUTrackAnimationEffect*>& out) {
    appendEffects<KYZUTrackAnimationEffect, KYTrackAnimationEffectManager, KYTrackAnimationEffectImpl>(
        mTrackAnimationManager, out);
}

size_t KYRenderTrackImpl::trackAnimationEffectCount() {
    // Zero covers both a track that never had a track animation and one whose manager is now
    // empty.
    return mTrackAnimationManager ? mTrackAnimationManager->effectCount() : 0;
}

}  // namespace KYEdit
