/*
 * Keeps a track's filter list and draws the active filters as layers of one composition. For each
 * frame the caller sets the input texture, calls render with the track's local time, then reads
 * the output texture. render turns local time into material time, gathers the layers of the
 * filters active then, adds the input layer that carries the picture, and draws once. The input
 * layer and its texture source are made when first needed and replaced when the track's size
 * changes.
 */
#include "Render/Edit/effects/KYFilterEffectManager.h"

#include <rapidjson/document.h>

#include "Render/Core/Identifiers.h"
#include "Render/Core/TimeUnit.h"
#include "Render/Edit/effects/KYEffectManagerRules.h"
#include "Render/Edit/effects/KYFilterEffectImpl.h"
#include "Render/Edit/project/KYEditManagerInternal.h"
#include "Render/Edit/project/ZuEditRender.h"
#include "Render/Edit/tracks/KYRenderTrackImpl.h"
#include "Render/Graph/RenderComp.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Media/AVSource.h"

namespace KYEdit {

using namespace KYVideoEngine::Core;

KYFilterEffectManager::KYFilterEffectManager(KYRenderTrackImpl* track) : mTrack(track) {}

KYFilterEffectManager::KYFilterEffectManager(KYRenderTrackImpl* track, const KYFilterEffectManager& source)
    : mTrack(track) {
    mEffects.copyFrom(source.mEffects,
                      [track](KYFilterEffectImpl* effect) { return new KYFilterEffectImpl(track, effect); });
}

// The layer is deleted before the texture source it refers to by key. Track, project and render
// manager may each be null, and an empty key means that no source was registered.
KYFilterEffectManager::~KYFilterEffectManager() {
    delete mInputLayer;
    KYEditManagerInternal* project = mTrack ? mTrack->editManagerInternal() : nullptr;
    RenderManager* root = project ? project->renderManager() : nullptr;
    if (root && !mInputSourceKey.empty()) root->removeSource(mInputSourceKey, true);
}

// ---- the list ----

KYEditManagerInternal* KYFilterEffectManager::tasks() const {
    return mTrack ? mTrack->editManagerInternal() : nullptr;
}

KYFilterEffectImpl* KYFilterEffectManager::addEffect(const KYZUResource& filterPackage, int index) {
    auto* effect = new KYFilterEffectImpl(mTrack);
    effect->setResource(filterPackage, nullptr);
    return mEffects.adopt(effect, index);
}

KYFilterEffectImpl* KYFilterEffectManager::addEffectCopy(const KYFilterEffectImpl* source, int index) {
    return source ? mEffects.adopt(new KYFilterEffectImpl(mTrack, source), index) : nullptr;
}

KYFilterEffectImpl* KYFilterEffectManager::addEffectFromJson(const rapidjson::Value& effectObject,
                                                             int index) {
    return mEffects.adopt(new KYFilterEffectImpl(mTrack, effectObject), index);
}

bool KYFilterEffectManager::removeEffect(const std::string& uuid) {
    return mEffects.remove(uuid, tasks());
}

bool KYFilterEffectManager::removeEffect(const KYFilterEffectImpl* effect) {
    return mEffects.remove(effect, tasks());
}

KYFilterEffectImpl* KYFilterEffectManager::effect(const std::string& uuid) {
    return mEffects.find(uuid);
}

void KYFilterEffectManager::effects(std::vector<KYFilterEffectImpl*>& out) {
    out.clear();
    mEffects.append(out);
}

size_t KYFilterEffectManager::effectCount() {
    return mEffects.count();
}

void KYFilterEffectManager::refreshEffects() {
    mEffects.forEach([](KYFilterEffectImpl* effect) { effect->refresh(); });
}

// ---- per frame ----

double KYFilterEffectManager::materialSeconds(const TimeUnit& localTime) const {
    // Without a track there is no mapping to apply, so local time counts as material time.
    return mTrack ? mTrack->toMaterialTime(localTime.seconds()) : localTime.seconds();
}

void KYFilterEffectManager::prefetch(const TimeUnit& localTime, FrameRequestMap& requests) {
    const double m = materialSeconds(localTime);
    mEffects.forEach([&](KYFilterEffectImpl* effect) { effect->prefetch(m, requests); });
}

// Only stored here. render copies it to the output and feeds it to the input layer, so it has to
// be set before the render of the same frame.
void KYFilterEffectManager::setInputTexture(GLTexture texture) {
    mInputTexture = texture;
}

void KYFilterEffectManager::render(const TimeUnit& localTime) {
    // Stands as the result when no filter draws and the function returns early.
    mOutputTexture = mInputTexture;
    RenderComp* comp = mTrack ? mTrack->trackEffectComp() : nullptr;
    const double m = materialSeconds(localTime);
    int count = 0;
    // Each active filter's layer over the ones before it; the composition
    // draws after the list's lock is released.
    mEffects.forEach([&](KYFilterEffectImpl* effect) {
        // Runs for inactive filters too, and ahead of isActiveAt, because that test needs the
        // layer of a package set since the last frame.
        effect->prepareRender();
        if (!comp || !effect->isActiveAt(m)) return;
        RenderAVLayer* layer = effect->currentLayer();
        timeEffectLayer(*layer, *effect, comp->frameRate());
        comp->addLayer(layer, false, LayerGroupType::Content);
        ++count;
    });
    // A missing composition also ends here, since count rises only when comp is set. Past this
    // line neither comp nor mTrack is null.
    if (count == 0) return;
    if (!mInputLayer) makeInputLayer(*comp);
    if (AVSource* input = mInputLayer->source()) input->setTexture(mInputTexture);
    // The composition is drawn at material time, so its length counts the offset as well: offset 2
    // s and duration 5 s give an end at 7 s.
    const TimeUnit end(mTrack->storedOffset() + mTrack->storedDuration(), localTime.rate());
    mInputLayer->setDuration(end);
    // Added after the filters, with true where they pass false, because the picture belongs
    // beneath them.
    comp->addLayer(mInputLayer, true, LayerGroupType::Content);
    comp->setDuration(end);
    const TimeUnit at(m, comp->frameRate());
    comp->setCurrentTime(at);
    comp->render(GLTexture(), at);
    // Layers are added afresh for each frame; any left here would still be in the composition when
    // the next frame adds its own.
    comp->clearLayers();
    mTrack->swapTrackEffectTexture();
    // Read after the swap, which is what makes the composition's result the track's texture.
    mOutputTexture = mTrack->trackTexture();
}

// Needs a track with a project; without a render manager the key stays empty. The source starts
// with an empty texture, since render sets the real one for each frame, but its size is fixed
// here, which is why a new track size needs a new source. The sequence id keeps the keys of
// several managers apart.
void KYFilterEffectManager::makeInputLayer(RenderComp& comp) {
    mInputLayer = new RenderAVLayer(&comp);
    RenderManager* root = mTrack->editManagerInternal()->renderManager();
    mInputSourceKey =
        root ? root->addTextureSource(GLTexture(), 2, mTrack->frameWidth(), mTrack->frameHeight(),
                                      "filter_manager_input_" + nextSequenceId())
             : std::string();
    mInputLayer->setSourceKey(mInputSourceKey, true);
}

GLTexture KYFilterEffectManager::outputTexture() const {
    return mOutputTexture;
}

void KYFilterEffectManager::onTrackSizeChanged() {
    mEffects.forEach([](KYFilterEffectImpl* effect) { effect->onTrackSizeChanged(); });
    // No input layer yet means nothing to rebuild: the first render that needs one makes it at the
    // size the track has then.
    if (!mInputLayer) return;
    KYEditManagerInternal* project = mTrack->editManagerInternal();
    RenderAVLayer* oldLayer = mInputLayer;
    const std::string oldKey = mInputSourceKey;
    // The old layer and source are left to a task, again layer first. The task holds copies of the
    // pointer and key, because both members are overwritten right below, and it captures the
    // project instead of this manager, so it does not depend on the manager still existing.
    project->postTask([project, oldLayer, oldKey] {
        delete oldLayer;
        if (RenderManager* root = project->renderManager()) root->removeSource(oldKey, true);
    });
    mInputLayer = nullptr;
    mInputSourceKey.clear();
    // Without a composition mInputLayer stays null, and the next render that draws a filter makes
    // the layer.
    if (RenderComp* comp = mTrack->trackEffectComp()) makeInputLayer(*comp);
}

void KYFilterEffectManager::releaseGL() {
    mEffects.forEach([](KYFilterEffectImpl* effect) { effect->releaseGL(); });
}

// ---- JSON ----

void KYFilterEffectManager::toJson(KYJsonWriter& writer) {
    mEffects.toJson(writer, kFilterEffectKeys.listKey);
}

void KYFilterEffectManager::fromJson(const rapidjson::Value& managerObject) {
    // Effects already in the list stay, as nothing is cleared before the new ones are added.
    KYEffectList<KYFilterEffectImpl>::readList(
        managerObject, kFilterEffectKeys.listKey,
        [this](const rapidjson::Value& element) { addEffectFromJson(element, -1); });
}

}  // namespace KYEdit
