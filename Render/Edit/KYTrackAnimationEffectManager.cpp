// The track animations of one visual track. The last active one in list
// order writes its transform into a null layer; the track hangs under that
// layer, whose own parent carries the track's position and scale, while an
// animation is active.
#include "Render/Edit/KYTrackAnimationEffectManager.h"

#include <rapidjson/document.h>
#include <rapidjson/pointer.h>

#include <algorithm>
#include <iterator>

#include "Render/Core/TimeFunctions.h"
#include "Render/Edit/KYEditManagerInternal.h"
#include "Render/Edit/KYEffectManagerRules.h"
#include "Render/Edit/KYRenderTrackImpl.h"
#include "Render/Edit/KYTrackAnimationEffectImpl.h"
#include "Render/Edit/KYZUResource.h"
#include "Render/Edit/ZuEditRender.h"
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

KYTrackAnimationEffectManager::KYTrackAnimationEffectManager(KYRenderTrackImpl* track) : mTrack(track) {
    KYEditManagerInternal* owner = track ? track->editManagerInternal() : nullptr;
    RenderManager* root = owner ? owner->renderManager() : nullptr;
    // Without a render manager no layers are made. Effects can still be kept and saved, and render
    // skips writing the transform.
    if (!root) return;
    mTransformLayer = new RenderNullLayer(root);
    mTransformParentLayer = new RenderNullLayer(root);
    // The link is by uuid, so the parent must exist before this line.
    mTransformLayer->setParentUuid(mTransformParentLayer->uuid());
}

KYTrackAnimationEffectManager::KYTrackAnimationEffectManager(KYRenderTrackImpl* track,
                                                             const KYTrackAnimationEffectManager& source)
    : KYTrackAnimationEffectManager(track) {
    // The delegated constructor has already given this manager layers of its own; just the effects
    // are copied. The lock is the source's, while adopt locks this manager's.
    auto& from = const_cast<KYTrackAnimationEffectManager&>(source);
    std::lock_guard<std::mutex> lock(from.mMutex);
    for (KYTrackAnimationEffectImpl* effect : from.mEffects) addEffectCopy(effect, -1);
}

KYTrackAnimationEffectManager::~KYTrackAnimationEffectManager() {
    delete mTransformLayer;
    delete mTransformParentLayer;
    for (KYTrackAnimationEffectImpl* effect : mEffects) delete effect;
    mEffects.clear();
}

KYTrackAnimationEffectImpl* KYTrackAnimationEffectManager::addEffect(const KYZUResource& package, double duration,
                                                                     int index) {
    return adopt(new KYTrackAnimationEffectImpl(mTrack, package, duration), index);
}

KYTrackAnimationEffectImpl* KYTrackAnimationEffectManager::addEffect(const KYZUResource& package, int followType,
                                                                     double duration, int index) {
    auto* made = new KYTrackAnimationEffectImpl(mTrack, package, duration);
    // Set before adopt, so the effect is complete by the time other callers can find it in the
    // list.
    made->setFollowType(followType);
    return adopt(made, index);
}

KYTrackAnimationEffectImpl* KYTrackAnimationEffectManager::addEffectCopy(const KYTrackAnimationEffectImpl* source,
                                                                         int index) {
    if (!source) return nullptr;
    return adopt(new KYTrackAnimationEffectImpl(mTrack, *source), index);
}

KYTrackAnimationEffectImpl* KYTrackAnimationEffectManager::addEffectFromJson(const rapidjson::Value& effectObject,
                                                                             int index) {
    return adopt(new KYTrackAnimationEffectImpl(mTrack, effectObject), index);
}

KYTrackAnimationEffectImpl* KYTrackAnimationEffectManager::adopt(KYTrackAnimationEffectImpl* made, int index) {
    // Takes ownership of made. An invalid effect is deleted and null returned, so each way of
    // adding can fail in this way.
    if (!made->isValid()) {
        delete made;
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(mMutex);
    auto at = mEffects.begin();
    // Computed under the lock that also covers the insertion, so the size cannot change in
    // between.
    std::advance(at, static_cast<std::ptrdiff_t>(effectInsertPosition(index, mEffects.size())));
    mEffects.insert(at, made);
    return made;
}

bool KYTrackAnimationEffectManager::removeEffect(const std::string& uuid) {
    std::lock_guard<std::mutex> lock(mMutex);
    const auto found =
        std::find_if(mEffects.begin(), mEffects.end(), [&](KYTrackAnimationEffectImpl* e) { return e->uuid() == uuid; });
    if (found == mEffects.end()) return false;
    KYTrackAnimationEffectImpl* removed = *found;
    mEffects.erase(found);
    // The frame being drawn may still use it: it goes at the next draw.
    KYEditManagerInternal* owner = mTrack ? mTrack->editManagerInternal() : nullptr;
    if (owner) {
        // Ownership moves to the task. The effect is out of the list at once, so later lookups and
        // frames no longer choose it.
        owner->postTask([removed] { delete removed; });
    } else {
        delete removed;
    }
    return true;
}

KYTrackAnimationEffectImpl* KYTrackAnimationEffectManager::effect(const std::string& uuid) {
    std::lock_guard<std::mutex> lock(mMutex);
    for (KYTrackAnimationEffectImpl* e : mEffects) {
        if (e->uuid() == uuid) return e;
    }
    return nullptr;
}

void KYTrackAnimationEffectManager::effects(std::vector<KYTrackAnimationEffectImpl*>& out) {
    std::lock_guard<std::mutex> lock(mMutex);
    // Appends to out without clearing it, so entries the caller already had stay in front.
    out.insert(out.end(), mEffects.begin(), mEffects.end());
}

size_t KYTrackAnimationEffectManager::effectCount() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mEffects.size();
}

void KYTrackAnimationEffectManager::refreshEffects() {
    std::lock_guard<std::mutex> lock(mMutex);
    for (KYTrackAnimationEffectImpl* e : mEffects) e->refresh();
}

void KYTrackAnimationEffectManager::onTrackSizeChanged() {
    std::lock_guard<std::mutex> lock(mMutex);
    for (KYTrackAnimationEffectImpl* e : mEffects) e->scaleKeyframes();
}

bool KYTrackAnimationEffectManager::render(double localSeconds) {
    // Effects are tested in material time, so the track's local time is converted first. Without a
    // track it is used as it is.
    const double m = mTrack ? mTrack->toMaterialTime(localSeconds) : localSeconds;
    KYTrackAnimationEffectImpl* chosen = nullptr;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        for (KYTrackAnimationEffectImpl* e : mEffects) {
            // There is no early exit: a later match overwrites an earlier one. If the first and
            // third effects both contain m, the third is chosen.
            if (e->isValid() && e->containsTime(m)) chosen = e;
        }
    }
    // False tells the caller that no animation is active at this time; the transform layer is left
    // untouched.
    if (!chosen) return false;
    const double length = chosen->packageDuration();
    // Time since the effect's start, still in seconds of the window. The switch turns it into x, a
    // time within the package.
    const double l = m - chosen->effectiveStart();
    double x = 0.0;
    switch (chosen->extendType()) {
        case 0:
            // Loops at the effect's speed. With l = 3, speed 2 and a 4 s package, 6 wraps to x =
            // 2.
            x = wrapped(l * static_cast<double>(chosen->speed()), length);
            break;
        case 1:
            // Loops at normal speed: l = 5 in a 4 s package gives x = 1.
            x = wrapped(l, length);
            break;
        case 2: {
            const double d = chosen->effectiveDuration();
            // Stretches one pass over the whole window. With l = 1, a window of 2 s and a 4 s
            // package, x = 2, the middle of both. A window of practically no length shows the
            // start of the package.
            x = d > kShortestDuration ? l / d * length : 0.0;
            break;
        }
        case 3:
            // Plays once, then holds the end: l = 5 in a 4 s package gives x = 4.
            x = std::min(l, length);
            break;
        default:
            // The layer keeps the last transform written into it.
            return true;
    }
    // The transform goes into the layer and not the track itself, so the track's own position and
    // scale on the parent layer are not overwritten.
    if (mTransformLayer) chosen->applyAt(x, &mTransformLayer->transform());
    return true;
}

void KYTrackAnimationEffectManager::releaseGL() {}

void KYTrackAnimationEffectManager::fromJson(const rapidjson::Value& managerObject) {
    if (!managerObject.IsObject()) return;
    // The key becomes part of a JSON Pointer, so it must not contain a bare slash or tilde, which
    // have a meaning of their own there.
    const std::string pointer = std::string("/") + kTrackAnimationEffectKeys.listKey;
    const rapidjson::Value* list = rapidjson::Pointer(pointer.c_str()).Get(managerObject);
    if (!list || !list->IsArray()) return;
    // Loaded effects join those already present. Elements that do not give a valid effect are
    // dropped by adopt, and loading goes on.
    for (const rapidjson::Value& element : list->GetArray()) addEffectFromJson(element, -1);
}

void KYTrackAnimationEffectManager::toJson(KYJsonWriter& writer) {
    // Held for the whole array, so the saved list is one consistent state and no effect is removed
    // while it is being written.
    std::lock_guard<std::mutex> lock(mMutex);
    writer.StartObject();
    writer.Key(kTrackAnimationEffectKeys.listKey);
    writer.StartArray();
    for (KYTrackAnimationEffectImpl* e : mEffects) e->toJson(writer);
    writer.EndArray();
    writer.EndObject();
}

RenderNullLayer* KYTrackAnimationEffectManager::transformLayer() {
    return mTransformLayer;
}

RenderNullLayer* KYTrackAnimationEffectManager::transformParentLayer() {
    return mTransformParentLayer;
}

}  // namespace KYEdit
