/*
 * Keeps a track's video effects in one list and runs the active ones as a chain in each frame. The
 * caller sets the input texture, calls render, and then reads the output texture; render feeds
 * each pass the result of the one before. Local times are turned into material times first, since
 * the effects are placed in material time.
 */
#include "Render/Edit/effects/KYVideoEffectManager.h"

#include <rapidjson/document.h>

#include "Render/Core/TimeUnit.h"
#include "Render/Edit/effects/KYEffectManagerRules.h"
#include "Render/Edit/effects/KYVideoEffectImpl.h"
#include "Render/Edit/project/KYEditManagerInternal.h"
#include "Render/Edit/tracks/KYRenderTrackImpl.h"
#include "Render/Graph/RenderAVLayer.h"
#include "Render/Graph/RenderComp.h"

namespace KYEdit {

using namespace KYVideoEngine::Core;

KYVideoEffectManager::KYVideoEffectManager(KYRenderTrackImpl* track) : mTrack(track) {}

KYVideoEffectManager::KYVideoEffectManager(KYRenderTrackImpl* track, const KYVideoEffectManager& source)
    : mTrack(track) {
    // The cast is needed because copyFrom is given a list it may change; each copy is built for
    // the new track and loads its own package.
    auto& list = const_cast<KYEffectList<KYVideoEffectImpl>&>(source.mEffects);
    mEffects.copyFrom(list,
                      [track](KYVideoEffectImpl* effect) { return new KYVideoEffectImpl(track, effect); });
}

KYVideoEffectManager::~KYVideoEffectManager() = default;

// ---- the list ----

KYEditManagerInternal* KYVideoEffectManager::tasks() const {
    return mTrack ? mTrack->editManagerInternal() : nullptr;
}

KYVideoEffectImpl* KYVideoEffectManager::addEffect(const KYZUResource& videoEffectPackage, int index) {
    auto* effect = new KYVideoEffectImpl(mTrack);
    // No error is passed on from here; the caller learns the outcome from what adopt returns.
    effect->setResource(videoEffectPackage, nullptr);
    return mEffects.adopt(effect, index);
}

KYVideoEffectImpl* KYVideoEffectManager::addEffectCopy(const KYVideoEffectImpl* source, int index) {
    return source ? mEffects.adopt(new KYVideoEffectImpl(mTrack, source), index) : nullptr;
}

KYVideoEffectImpl* KYVideoEffectManager::addEffectFromJson(const rapidjson::Value& effectObject, int index) {
    return mEffects.adopt(new KYVideoEffectImpl(mTrack, effectObject), index);
}

bool KYVideoEffectManager::removeEffect(const std::string& uuid) {
    return mEffects.remove(uuid, tasks());
}

KYVideoEffectImpl* KYVideoEffectManager::effect(const std::string& uuid) {
    return mEffects.find(uuid);
}

void KYVideoEffectManager::effects(std::vector<KYVideoEffectImpl*>& out) {
    // append only adds, so a vector used before would otherwise keep its old entries.
    out.clear();
    mEffects.append(out);
}

size_t KYVideoEffectManager::effectCount() {
    return mEffects.count();
}

void KYVideoEffectManager::refreshEffects() {
    mEffects.forEach([](KYVideoEffectImpl* effect) { effect->refresh(); });
}

// ---- per frame ----

double KYVideoEffectManager::materialSeconds(const TimeUnit& localTime) const {
    return mTrack ? mTrack->toMaterialTime(localTime.seconds()) : localTime.seconds();
}

void KYVideoEffectManager::prefetch(const TimeUnit& localTime, FrameRequestMap& requests) {
    // Converted once, so that all effects are judged at the same time; each one checks for itself
    // whether it is active.
    const double m = materialSeconds(localTime);
    mEffects.forEach([&](KYVideoEffectImpl* effect) { effect->prefetch(m, requests); });
}

void KYVideoEffectManager::setInputTexture(GLTexture texture) {
    mInputTexture = texture;
}

void KYVideoEffectManager::render(const TimeUnit& localTime) {
    GLTexture current = mInputTexture;
    // Preset to the input, so that the picture passes through unchanged when there is no
    // composition.
    mOutputTexture = current;
    RenderComp* comp = mTrack ? mTrack->trackEffectComp() : nullptr;
    if (!comp) return;
    const double m = materialSeconds(localTime);
    const TimeUnit at(m, localTime.rate());
    std::vector<KYVideoEffectImpl*> candidates;
    mEffects.forEach([&](KYVideoEffectImpl* effect) {
        // The package is not tested here: prepareRender still runs for an effect without one, and
        // the check comes after it.
        if (effect->duration() > 0.0 && effect->containsTime(m)) candidates.push_back(effect);
    });
    int count = 0;
    // One pass each, on the result of the one before; the composition's
    // texture and the track's trade places, so no texture is made.
    for (KYVideoEffectImpl* effect : candidates) {
        // Must come before prepareRender, which hands this texture to the template.
        effect->setInputTexture(current);
        effect->prepareRender();
        RenderAVLayer* layer = effect->currentLayer();
        // A skipped effect leaves current as it is, so the next one works on the same picture.
        if (!effect->package() || !layer) continue;
        // Done at the first pass that really draws, not for the first candidate; the later passes
        // share the same time. With an offset of 2 and a duration of 5 the composition lasts 7.
        if (count == 0) {
            comp->setDuration(TimeUnit(mTrack->storedOffset() + mTrack->storedDuration(), localTime.rate()));
            comp->setCurrentTime(at);
        }
        ++count;
        timeEffectLayer(*layer, *effect, comp->frameRate());
        comp->addLayer(layer, false, LayerGroupType::Content);
        comp->render(GLTexture(), at);
        // Without this the next pass would draw this layer again.
        comp->clearLayers();
        // The swap must precede trackTexture(), which then returns the pass just drawn. With A in
        // the track and B in the composition, the first pass draws into B, and the second reads B
        // and draws into A.
        mTrack->swapTrackEffectTexture();
        current = mTrack->trackTexture();
    }
    mOutputTexture = current;
}

GLTexture KYVideoEffectManager::outputTexture() const {
    return mOutputTexture;
}

void KYVideoEffectManager::onTrackSizeChanged() {
    mEffects.forEach([](KYVideoEffectImpl* effect) { effect->onTrackSizeChanged(); });
}

void KYVideoEffectManager::releaseGL() {
    mEffects.forEach([](KYVideoEffectImpl* effect) { effect->releaseGL(); });
}

// ---- JSON ----

void KYVideoEffectManager::toJson(KYJsonWriter& writer) {
    mEffects.toJson(writer, kVideoEffectKeys.listKey);
}

void KYVideoEffectManager::fromJson(const rapidjson::Value& managerObject) {
    // Nothing is cleared first: the effects read join those already in the list.
    KYEffectList<KYVideoEffectImpl>::readList(
        managerObject, kVideoEffectKeys.listKey,
        [this](const rapidjson::Value& element) { addEffectFromJson(element, -1); });
}

}  // namespace KYEdit
