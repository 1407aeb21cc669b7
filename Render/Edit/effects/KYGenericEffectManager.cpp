/*
 * Keeps a track's generic effects and draws the active ones as a chain of passes, each reading the
 * result of the one before. For each frame the caller sets the input texture, calls render, then
 * reads the output texture, which is the input itself when nothing was drawn. Effects are made
 * from a type number, a JSON object or another effect, and all three ways end in mEffects. The
 * list is walked first to choose the passes, and the drawing follows after that walk.
 */
#include "Render/Edit/effects/KYGenericEffectManager.h"

#include <rapidjson/document.h>

#include "Render/Core/JsonReader.h"
#include "Render/Core/TimeUnit.h"
#include "Render/Edit/effects/KYChromaKeyEffect.h"
#include "Render/Edit/effects/KYColorAdjustmentEffect.h"
#include "Render/Edit/effects/KYFaceBeautyEffect.h"
#include "Render/Edit/effects/KYGaussianBlurEffect.h"
#include "Render/Edit/effects/KYMultipleColorKeyEffect.h"
#include "Render/Edit/effects/KYTrackMatteEffect.h"
#include "Render/Edit/tracks/KYRenderTrackImpl.h"
#include "Render/GL/GLFrameBufferManager.h"
#include "Render/Graph/RenderComp.h"
#include "Render/Graph/RenderEffect.h"

namespace KYEdit {

using namespace KYVideoEngine::Core;

namespace {

// A new effect of the generic type with every default pushed, or one read
// from its object; null for a type outside 0 to 5.
KYGenericEffectImpl* makeEffect(KYRenderTrackImpl* track, int genericType, const rapidjson::Value* object) {
    // With an object the kind's JSON constructor runs, otherwise the one that sets defaults. A new
    // kind needs a case here and a line in copyEffect, or it can be created but not copied.
    switch (genericType) {
        case KYGenericEffectImpl::kColorAdjustment:
            return object ? new KYColorAdjustmentEffect(track, *object) : new KYColorAdjustmentEffect(track);
        case KYGenericEffectImpl::kChromaKey:
            return object ? new KYChromaKeyEffect(track, *object) : new KYChromaKeyEffect(track);
        case KYGenericEffectImpl::kGaussianBlur:
            return object ? new KYGaussianBlurEffect(track, *object) : new KYGaussianBlurEffect(track);
        case KYGenericEffectImpl::kFaceBeauty:
            return object ? new KYFaceBeautyEffect(track, *object) : new KYFaceBeautyEffect(track);
        case KYGenericEffectImpl::kMultipleColorKey:
            return object ? new KYMultipleColorKeyEffect(track, *object)
                          : new KYMultipleColorKeyEffect(track);
        case KYGenericEffectImpl::kTrackMatte:
            return object ? new KYTrackMatteEffect(track, *object) : new KYTrackMatteEffect(track);
        default:
            return nullptr;
    }
}

template <class Kind>
KYGenericEffectImpl* copyAs(KYRenderTrackImpl* track, const KYGenericEffectImpl* source) {
    // The cast gives null when source is of another kind, which tells copyEffect to try the next
    // one.
    const auto* kind = dynamic_cast<const Kind*>(source);
    return kind ? new Kind(track, *kind) : nullptr;
}

// A copy of the source's kind for the track; null for no source.
KYGenericEffectImpl* copyEffect(KYRenderTrackImpl* track, const KYGenericEffectImpl* source) {
    if (!source) return nullptr;
    // The first kind that matches makes the copy and the rest are skipped. For a blur the first
    // two attempts give null, the third succeeds, and made is no longer null for the others.
    KYGenericEffectImpl* made = copyAs<KYColorAdjustmentEffect>(track, source);
    if (!made) made = copyAs<KYChromaKeyEffect>(track, source);
    if (!made) made = copyAs<KYGaussianBlurEffect>(track, source);
    if (!made) made = copyAs<KYFaceBeautyEffect>(track, source);
    if (!made) made = copyAs<KYMultipleColorKeyEffect>(track, source);
    if (!made) made = copyAs<KYTrackMatteEffect>(track, source);
    return made;
}

KYEditManagerInternal* tasksOf(KYRenderTrackImpl* track) {
    return track ? track->editManagerInternal() : nullptr;
}

}  // namespace

KYGenericEffectManager::KYGenericEffectManager(KYRenderTrackImpl* track) : mTrack(track) {}

KYGenericEffectManager::KYGenericEffectManager(KYRenderTrackImpl* track, const KYGenericEffectManager& source)
    : mTrack(track) {
    // The copies are built for the new track, not for the one the source effects belong to.
    mEffects.copyFrom(source.mEffects,
                      [track](KYGenericEffectImpl* effect) { return copyEffect(track, effect); });
}

KYGenericEffectManager::~KYGenericEffectManager() = default;

KYGenericEffectImpl* KYGenericEffectManager::addEffect(int genericType, int index) {
    return mEffects.adopt(makeEffect(mTrack, genericType, nullptr), index);
}

KYGenericEffectImpl* KYGenericEffectManager::addEffectCopy(const KYGenericEffectImpl* source, int index) {
    return mEffects.adopt(copyEffect(mTrack, source), index);
}

KYGenericEffectImpl* KYGenericEffectManager::addEffectFromJson(const rapidjson::Value& effectObject,
                                                               int index) {
    // The type must be known before the object can be built, so "gen" and "g_type" are checked
    // here, and an object lacking either adds nothing. A "g_type" of 2 builds a blur, which then
    // reads its attributes from the same object; 7 matches no case, so makeEffect returns null.
    if (!effectObject.IsObject()) return nullptr;
    const auto gen = effectObject.FindMember("gen");
    if (gen == effectObject.MemberEnd() || !gen->value.IsObject()) return nullptr;
    const auto type = gen->value.FindMember("g_type");
    int32_t genericType = -1;
    if (type == gen->value.MemberEnd() || !readJsonInt(type->value, genericType)) return nullptr;
    return mEffects.adopt(makeEffect(mTrack, genericType, &effectObject), index);
}

bool KYGenericEffectManager::removeEffect(const std::string& uuid) {
    return mEffects.remove(uuid, tasksOf(mTrack));
}

bool KYGenericEffectManager::removeEffect(const KYGenericEffectImpl* effect) {
    return mEffects.remove(effect, tasksOf(mTrack));
}

KYGenericEffectImpl* KYGenericEffectManager::effect(const std::string& uuid) {
    return mEffects.find(uuid);
}

void KYGenericEffectManager::effects(std::vector<KYGenericEffectImpl*>& out) {
    // Adds to what out already holds; a caller that wants this list alone passes an empty vector.
    mEffects.append(out);
}

size_t KYGenericEffectManager::effectCount() {
    return mEffects.count();
}

void KYGenericEffectManager::refreshEffects() {
    mEffects.forEach([](KYGenericEffectImpl* effect) { effect->refresh(); });
}

// Nothing to do, as this manager keeps no layer or source made to the track's size; render takes
// its targets from the composition.
void KYGenericEffectManager::onTrackSizeChanged() {}

void KYGenericEffectManager::prefetch(const TimeUnit& localTime, FrameRequestMap& requests) {
    const double t = mTrack ? mTrack->toMaterialTime(localTime.seconds()) : localTime.seconds();
    // The sources are asked for material time, but at the frame rate of the local time.
    const TimeUnit time(t, localTime.rate());
    mEffects.forEach([&](KYGenericEffectImpl* effect) {
        // prefetchSources goes through renderEffect, which may make the render effect and apply
        // waiting values, so this belongs on the drawing thread.
        if (effect->duration() > 0.0 && effect->containsTime(t)) effect->prefetchSources(time, requests);
    });
}

void KYGenericEffectManager::setInputTexture(GLTexture texture) {
    mInputTexture = texture;
}

void KYGenericEffectManager::render(const TimeUnit& localTime) {
    // Covers each early return below: without a composition, an active effect or a target, the
    // picture passes through unchanged.
    mOutputTexture = mInputTexture;
    RenderComp* comp = mTrack ? mTrack->trackEffectComp() : nullptr;
    if (!comp) return;
    const double t = mTrack->toMaterialTime(localTime.seconds());
    const TimeUnit time(t, localTime.rate());

    // Which effects draw this frame; the others free their GL objects.
    std::vector<RenderEffect*> active;
    mEffects.forEach([&](KYGenericEffectImpl* effect) {
        // Asked of every effect, even one outside its time, so waiting edits are applied before
        // isApplicable is tested.
        RenderEffect* pass = effect->renderEffect();
        if (!pass) return;
        if (pass->isApplicable() && effect->containsTime(t)) {
            active.push_back(pass);
        } else {
            // Frees what the pass holds while it is idle; the render effect itself stays with its
            // owner for later frames.
            pass->release();
        }
    });
    if (active.empty()) return;

    // Outside the list's lock: an effect removed meanwhile is deleted only
    // by the next draw's tasks.
    comp->update(time);
    GLFrameBufferManager* frameBuffers = comp->frameBufferManager();
    GLRenderDestination* destination = comp->destination();
    // Checked before the push, so that leaving here does not leave a destination on the stack
    // without its pop.
    if (!frameBuffers || !destination) return;
    frameBuffers->push(destination);
    GLTexture current = mInputTexture;
    comp->swapTargets(false);
    // With two effects, the first reads the track's input and swapTargets makes its result the
    // current texture. The second reads that, and the closing exchange makes the second result
    // current. The order of the list is therefore the order of application.
    for (size_t i = 0; i < active.size(); ++i) {
        active[i]->render(current, time);
        // The next pass draws into the other texture, cleared; after the
        // last one the two only change places, as nothing draws there.
        if (i + 1 < active.size()) {
            comp->swapTargets(false);
        } else {
            comp->setTextures(comp->backTexture().id(), comp->currentTexture().id());
        }
        current = comp->currentTexture();
    }
    frameBuffers->pop(false);
    // Hands the composition's result to the track, so trackTexture has to be read after it.
    mTrack->swapTrackEffectTexture();
    mOutputTexture = mTrack->trackTexture();
}

GLTexture KYGenericEffectManager::outputTexture() const {
    return mOutputTexture;
}

void KYGenericEffectManager::releaseGL() {
    mEffects.forEach([](KYGenericEffectImpl* effect) {
        // Only the GL side is let go; the effects and their attribute values remain in the list.
        if (RenderEffect* pass = effect->renderEffect()) pass->release();
    });
}

void KYGenericEffectManager::fromJson(const rapidjson::Value& managerObject) {
    // Each element goes through addEffectFromJson, so one with a missing or unreadable type is
    // skipped and the others still load. Effects already in the list are kept.
    KYEffectList<KYGenericEffectImpl>::readList(
        managerObject, kGenericEffectKeys.listKey,
        [this](const rapidjson::Value& element) { addEffectFromJson(element, -1); });
}

void KYGenericEffectManager::toJson(KYJsonWriter& writer) {
    mEffects.toJson(writer, kGenericEffectKeys.listKey);
}

}  // namespace KYEdit
