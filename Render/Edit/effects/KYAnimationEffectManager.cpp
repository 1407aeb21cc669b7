/*
 * Keeps a track's list of animations and shows one of them through a host composition registered
 * with the project's render manager. In each frame render gives every effect the picture, picks
 * the last active one, puts its layer alone into the host and pins the host to the material time;
 * the track then shows the host's source. The host borrows layers that belong to the effects, so
 * it is emptied before effects or hosts go away. A size change builds a new host and moves the
 * effects to it, while the old one is removed by a task posted to the project.
 */
#include "Render/Edit/effects/KYAnimationEffectManager.h"

#include <rapidjson/document.h>

#include "Render/Core/Identifiers.h"
#include "Render/Core/TimeUnit.h"
#include "Render/Edit/effects/KYAnimationEffectImpl.h"
#include "Render/Edit/effects/KYEffectManagerRules.h"
#include "Render/Edit/effects/ZuAnimationComp.h"
#include "Render/Edit/project/KYEditManagerInternal.h"
#include "Render/Edit/project/ZuEditRender.h"
#include "Render/Edit/tracks/KYRenderTrackImpl.h"
#include "Render/Graph/RenderAVLayer.h"
#include "Render/Graph/RenderManager.h"

namespace KYEdit {

using namespace KYVideoEngine::Core;

// The host is built before any effect exists, because effects receive its pointer when they are
// created.
KYAnimationEffectManager::KYAnimationEffectManager(KYRenderTrackImpl* track) : mTrack(track) {
    buildHostComp("a_man_");
}

// Delegating first gives the copy its own host, so the copied effects are bound to the new track
// and host and share nothing with the source's composition.
KYAnimationEffectManager::KYAnimationEffectManager(KYRenderTrackImpl* track,
                                                   const KYAnimationEffectManager& source)
    : KYAnimationEffectManager(track) {
    auto& list = const_cast<KYEffectList<KYAnimationEffectImpl>&>(source.mEffects);
    RenderComp* host = mHostComp.load();
    mEffects.copyFrom(list, [track, host](KYAnimationEffectImpl* effect) {
        return new KYAnimationEffectImpl(track, host, effect);
    });
}

// The order matters: the host lets go of the layers, the effects that own them are deleted, and
// only then are the composition and its source taken out of the render manager.
KYAnimationEffectManager::~KYAnimationEffectManager() {
    ZuAnimationComp* host = mHostComp.load();
    // The effects' layers leave the host before it goes.
    if (host) host->clearLayers();
    mEffects.clear();
    if (RenderManager* manager = root()) {
        if (host) manager->removeComp(host->name(), true);
        manager->removeSource(mSourceKey, true);
    }
}

RenderManager* KYAnimationEffectManager::root() const {
    KYEditManagerInternal* project = mTrack ? mTrack->editManagerInternal() : nullptr;
    return project ? project->renderManager() : nullptr;
}

// Without a track or render manager no host is made and mHostComp stays as it was. The composition
// and its source draw separate sequence numbers: with 7 and 8 and the prefix "a_man_" they are
// "a_man_7" and "a_man_8".
void KYAnimationEffectManager::buildHostComp(const std::string& prefix) {
    RenderManager* manager = root();
    if (!manager) return;
    const std::string name = prefix + nextSequenceId();
    auto* host = new ZuAnimationComp(manager, name);
    // If the manager knows another composition, or none, under this name, the new one is not
    // registered and has to be deleted here.
    if (manager->findComp(name) != host) {
        delete host;
        return;
    }
    RenderComp* parent = mTrack->parentComp();
    if (parent) host->setFrameRate(parent->frameRate());
    mSourceKey = manager->addCompSource(host, prefix + nextSequenceId(), std::string());
    if (parent) host->setSize(parent->width(false), parent->height(false));
    // Published last, so a thread that loads the pointer finds a composition whose rate, size and
    // source are already set.
    mHostComp.store(host);
}

// ---- the list ----

KYEditManagerInternal* KYAnimationEffectManager::tasks() const {
    return mTrack ? mTrack->editManagerInternal() : nullptr;
}

// The result of setResource is not examined here; adopt receives the effect either way and its
// return value is the caller's answer.
KYAnimationEffectImpl* KYAnimationEffectManager::addEffect(const KYZUResource& animationPackage, int index) {
    auto* effect = new KYAnimationEffectImpl(mTrack, mHostComp.load());
    effect->setResource(animationPackage, nullptr);
    return mEffects.adopt(effect, index);
}

KYAnimationEffectImpl* KYAnimationEffectManager::addEffectCopy(const KYAnimationEffectImpl* source,
                                                               int index) {
    return source ? mEffects.adopt(new KYAnimationEffectImpl(mTrack, mHostComp.load(), source), index)
                  : nullptr;
}

KYAnimationEffectImpl* KYAnimationEffectManager::addEffectFromJson(const rapidjson::Value& effectObject,
                                                                   int index) {
    return mEffects.adopt(new KYAnimationEffectImpl(mTrack, mHostComp.load(), effectObject), index);
}

bool KYAnimationEffectManager::removeEffect(const std::string& uuid) {
    return mEffects.remove(uuid, tasks());
}

// The match is made by uuid, not by address, so what goes is the effect in this list that carries
// the same uuid. Null gives false.
bool KYAnimationEffectManager::removeEffect(const KYAnimationEffectImpl* effect) {
    return effect && mEffects.remove(const_cast<KYAnimationEffectImpl*>(effect)->uuid(), tasks());
}

KYAnimationEffectImpl* KYAnimationEffectManager::effect(const std::string& uuid) {
    return mEffects.find(uuid);
}

void KYAnimationEffectManager::effects(std::vector<KYAnimationEffectImpl*>& out) {
    out.clear();
    mEffects.append(out);
}

size_t KYAnimationEffectManager::effectCount() {
    return mEffects.count();
}

void KYAnimationEffectManager::refreshEffects() {
    mEffects.forEach([](KYAnimationEffectImpl* effect) { effect->refresh(); });
}

// Looser than isActiveAt: no layer is required, so this can be true before the drawing thread has
// taken up the template.
bool KYAnimationEffectManager::hasActiveEffect(double localSeconds) {
    const double m = mTrack ? mTrack->toMaterialTime(localSeconds) : localSeconds;
    bool active = false;
    mEffects.forEach([&](KYAnimationEffectImpl* effect) {
        if (effect->package() && effect->containsTime(m)) active = true;
    });
    return active;
}

// ---- per frame ----

double KYAnimationEffectManager::materialSeconds(const TimeUnit& localTime) const {
    // Effects keep their ranges in material seconds, so track-local time is converted once per
    // frame here and compared directly afterwards.
    return mTrack ? mTrack->toMaterialTime(localTime.seconds()) : localTime.seconds();
}

// Makes the same choice as render, the last active effect in list order, so no frames are
// requested for animations that would be covered.
void KYAnimationEffectManager::prefetch(const TimeUnit& localTime, FrameRequestMap& requests) {
    const double m = materialSeconds(localTime);
    KYAnimationEffectImpl* shown = nullptr;
    mEffects.forEach([&](KYAnimationEffectImpl* effect) {
        if (effect->isActiveAt(m)) shown = effect;
    });
    if (shown) shown->prefetch(m, requests);
}

void KYAnimationEffectManager::setInputTexture(GLTexture texture) {
    mInputTexture = texture;
}

bool KYAnimationEffectManager::render(const TimeUnit& localTime) {
    const double m = materialSeconds(localTime);
    // Later matches overwrite earlier ones. With A covering 0 to 4 and B after it covering 2 to 6,
    // material time 3 shows B and time 1 shows A.
    KYAnimationEffectImpl* chosen = nullptr;
    // Every animation gets the picture and its swap; the last active one is
    // shown.
    mEffects.forEach([&](KYAnimationEffectImpl* effect) {
        effect->setInputTexture(mInputTexture);
        effect->prepareRender();
        if (effect->isActiveAt(m)) chosen = effect;
    });
    ZuAnimationComp* host = mHostComp.load();
    if (!chosen || !host) return false;
    host->clearLayers();
    // Not null, because isActiveAt has just required it for the chosen effect.
    RenderAVLayer* layer = chosen->currentLayer();
    timeEffectLayer(*layer, *chosen, host->frameRate());
    host->addLayer(layer, false, LayerGroupType::Content);
    // The host runs on material time, so it must last to the end of the track's visible part:
    // offset 2 and duration 5 give 7. mTrack is not null here, since a host is built only when
    // there is a track.
    host->setDuration(TimeUnit(mTrack->storedOffset() + mTrack->storedDuration(), localTime.rate()));
    host->pinTime(TimeUnit(m, host->frameRate()));
    return true;
}

std::string KYAnimationEffectManager::sourceKey() {
    return mSourceKey;
}

void KYAnimationEffectManager::clearHostedLayers() {
    if (ZuAnimationComp* host = mHostComp.load()) host->clearLayers();
}

// The new host must exist before the effects are told, because each one records it and then has
// its loader deal with the change.
void KYAnimationEffectManager::onTrackSizeChanged() {
    if (ZuAnimationComp* old = mHostComp.load()) {
        old->clearLayers();
        KYEditManagerInternal* project = tasks();
        const std::string name = old->name();
        const std::string key = mSourceKey;
        // The frame being drawn may still show it: it goes at the next draw.
        if (project) {
            // The task captures the project, name and key by value and not this manager, whose
            // members are reset below and which may be gone when the task runs.
            project->postTask([project, name, key] {
                if (RenderManager* manager = project->renderManager()) {
                    manager->removeComp(name, true);
                    manager->removeSource(key, true);
                }
            });
        }
        // buildHostComp leaves the pointer alone when it fails. Clearing it first means a failure
        // leaves no host, and render answers false, instead of a pointer to a composition due for
        // removal.
        mHostComp.store(nullptr);
        mSourceKey.clear();
    }
    buildHostComp("anim_manager_");
    RenderComp* host = mHostComp.load();
    mEffects.forEach([host](KYAnimationEffectImpl* effect) { effect->onTrackSizeChanged(host); });
}

void KYAnimationEffectManager::releaseGL() {
    if (ZuAnimationComp* host = mHostComp.load()) host->release();
    mEffects.forEach([](KYAnimationEffectImpl* effect) { effect->releaseGL(); });
}

// ---- JSON ----

void KYAnimationEffectManager::toJson(KYJsonWriter& writer) {
    mEffects.toJson(writer, kAnimationEffectKeys.listKey);
}

// Adds to the list without clearing it, so effects already present stay.
void KYAnimationEffectManager::fromJson(const rapidjson::Value& managerObject) {
    KYEffectList<KYAnimationEffectImpl>::readList(
        managerObject, kAnimationEffectKeys.listKey,
        [this](const rapidjson::Value& element) { addEffectFromJson(element, -1); });
}

}  // namespace KYEdit
