// The track animations of one visual track. The last active one in list
// order writes its transform into a null layer; the track hangs under that
// layer, whose own parent carries the track's position and scale, while an
// animation is active.
#include "Render/Edit/effects/KYTrackAnimationEffectManager.h"

#include <rapidjson/document.h>

#include <algorithm>

#include "Render/Core/TimeFunctions.h"
#include "Render/Edit/KYZUResource.h"
#include "Render/Edit/effects/KYEffectManagerRules.h"
#include "Render/Edit/effects/KYTrackAnimationEffectImpl.h"
#include "Render/Edit/project/KYEditManagerInternal.h"
#include "Render/Edit/project/ZuEditRender.h"
#include "Render/Edit/tracks/KYRenderTrackImpl.h"
#include "Render/Graph/RenderNullLayer.h"

namespace KYEdit {

using namespace KYVideoEngine::Core;

namespace {

// Below this a length is no length: the template time would divide by it.
constexpr double kShortestDuration = 1e-6;

// Wrapped into [0, length); 0 for no length.
double wrapped(double t, double length) {
    return length > kShortestDuration ? timeMod(t, length, true) : 0.0;
}

}  // namespace

// Both layers are made or neither is: without a track, an edit manager or a render manager the two
// pointers stay null, which render and the layer getters' callers must allow for. The link goes by
// uuid, so the parent has to exist before it is set.
KYTrackAnimationEffectManager::KYTrackAnimationEffectManager(KYRenderTrackImpl* track) : mTrack(track) {
    KYEditManagerInternal* owner = track ? track->editManagerInternal() : nullptr;
    RenderManager* root = owner ? owner->renderManager() : nullptr;
    if (!root) return;
    mTransformLayer = new RenderNullLayer(root);
    mTransformParentLayer = new RenderNullLayer(root);
    mTransformLayer->setParentUuid(mTransformParentLayer->uuid());
}

// Delegating to the first constructor gives the copy its own pair of layers, so nothing drawn for
// one track moves the other. The effects are then copied one by one and bound to the new track.
KYTrackAnimationEffectManager::KYTrackAnimationEffectManager(KYRenderTrackImpl* track,
                                                             const KYTrackAnimationEffectManager& source)
    : KYTrackAnimationEffectManager(track) {
    // copyFrom takes a list that is not const, hence the cast.
    auto& list = const_cast<KYEffectList<KYTrackAnimationEffectImpl>&>(source.mEffects);
    mEffects.copyFrom(list, [track](KYTrackAnimationEffectImpl* effect) {
        return new KYTrackAnimationEffectImpl(track, *effect);
    });
}

KYTrackAnimationEffectManager::~KYTrackAnimationEffectManager() {
    // The child layer goes before the parent it names. The effects go after both, since mEffects
    // is destroyed once this body has ended.
    delete mTransformLayer;
    delete mTransformParentLayer;
}

KYTrackAnimationEffectImpl* KYTrackAnimationEffectManager::addEffect(const KYZUResource& package,
                                                                     double duration, int index) {
    return mEffects.adopt(new KYTrackAnimationEffectImpl(mTrack, package, duration), index);
}

KYTrackAnimationEffectImpl* KYTrackAnimationEffectManager::addEffect(const KYZUResource& package,
                                                                     int followType, double duration,
                                                                     int index) {
    auto* made = new KYTrackAnimationEffectImpl(mTrack, package, duration);
    // The follow type is set before the list receives the effect, so the list does not hold it
    // with another type in between.
    made->setFollowType(followType);
    return mEffects.adopt(made, index);
}

KYTrackAnimationEffectImpl* KYTrackAnimationEffectManager::addEffectCopy(
    const KYTrackAnimationEffectImpl* source, int index) {
    // A null source makes no effect; null is handed on to adopt in its place.
    return mEffects.adopt(source ? new KYTrackAnimationEffectImpl(mTrack, *source) : nullptr, index);
}

KYTrackAnimationEffectImpl* KYTrackAnimationEffectManager::addEffectFromJson(
    const rapidjson::Value& effectObject, int index) {
    return mEffects.adopt(new KYTrackAnimationEffectImpl(mTrack, effectObject), index);
}

bool KYTrackAnimationEffectManager::removeEffect(const std::string& uuid) {
    return mEffects.remove(uuid, mTrack ? mTrack->editManagerInternal() : nullptr);
}

KYTrackAnimationEffectImpl* KYTrackAnimationEffectManager::effect(const std::string& uuid) {
    return mEffects.find(uuid);
}

void KYTrackAnimationEffectManager::effects(std::vector<KYTrackAnimationEffectImpl*>& out) {
    mEffects.append(out);
}

size_t KYTrackAnimationEffectManager::effectCount() {
    return mEffects.count();
}

void KYTrackAnimationEffectManager::refreshEffects() {
    mEffects.forEach([](KYTrackAnimationEffectImpl* effect) { effect->refresh(); });
}

void KYTrackAnimationEffectManager::onTrackSizeChanged() {
    // The fitted samples depend on the track's width, so each effect has to fit its own again when
    // the size changes.
    mEffects.forEach([](KYTrackAnimationEffectImpl* effect) { effect->scaleKeyframes(); });
}

bool KYTrackAnimationEffectManager::render(double localSeconds) {
    // Effects are matched in material time, so the track-local time is converted once, before the
    // walk.
    const double m = mTrack ? mTrack->toMaterialTime(localSeconds) : localSeconds;
    // The last active one in list order; a removed one lives until the
    // next draw, so it may be used after the walk.
    KYTrackAnimationEffectImpl* chosen = nullptr;
    mEffects.forEach([&](KYTrackAnimationEffectImpl* e) {
        // Later matches overwrite earlier ones: with valid effects at positions 0 and 2 both
        // containing m, the one at 2 is used.
        if (e->isValid() && e->containsTime(m)) chosen = e;
    });
    if (!chosen) return false;
    const double length = chosen->packageDuration();
    // Seconds since the effect began; each case below turns them into a time x in the package.
    const double l = m - chosen->effectiveStart();
    double x = 0.0;
    switch (chosen->extendType()) {
        case 0:
            // Loops at the effect's speed: with l 1.5, speed 2 and length 2, 3.0 wraps to x = 1.0.
            x = wrapped(l * static_cast<double>(chosen->speed()), length);
            break;
        case 1:
            // Loops at the package's own pace, whatever the speed.
            x = wrapped(l, length);
            break;
        case 2: {
            const double d = chosen->effectiveDuration();
            // Stretches one pass over the whole effect: with l 1, d 4 and length 2, x is 0.5.
            x = d > kShortestDuration ? l / d * length : 0.0;
            break;
        }
        case 3:
            // Plays once and then holds the end: with l 5 and length 2, x stays 2.
            x = std::min(l, length);
            break;
        default:
            // The layer keeps the last transform written into it.
            return true;
    }
    if (mTransformLayer) chosen->applyAt(x, &mTransformLayer->transform());
    // The result says that an animation is active, even when there is no layer to write into.
    return true;
}

void KYTrackAnimationEffectManager::releaseGL() {}

void KYTrackAnimationEffectManager::fromJson(const rapidjson::Value& managerObject) {
    // The list is not emptied first, so the effects read here join those already held.
    KYEffectList<KYTrackAnimationEffectImpl>::readList(
        managerObject, kTrackAnimationEffectKeys.listKey,
        [this](const rapidjson::Value& element) { addEffectFromJson(element, -1); });
}

void KYTrackAnimationEffectManager::toJson(KYJsonWriter& writer) {
    // Written under the same key that fromJson reads.
    mEffects.toJson(writer, kTrackAnimationEffectKeys.listKey);
}

RenderNullLayer* KYTrackAnimationEffectManager::transformLayer() {
    return mTransformLayer;
}

RenderNullLayer* KYTrackAnimationEffectManager::transformParentLayer() {
    return mTransformParentLayer;
}

}  // namespace KYEdit
