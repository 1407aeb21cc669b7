/*
 * Keeps the ordered filter effects of one track and draws the active ones over the track's
 * picture. Effects made from a package, copied or read from JSON all enter through insert, and the
 * manager owns them from then on. For a frame, setInputTexture comes first, then render, and
 * outputTexture gives the result. render gathers the layers of the active effects and an input
 * layer showing the picture in the track's effect composition and draws that. mMutex guards the
 * list, not the textures or the input layer.
 */
#include "Render/Edit/KYFilterEffectManager.h"

#include <rapidjson/document.h>

#include <iterator>

#include "Render/Core/Identifiers.h"
#include "Render/Core/TimeUnit.h"
#include "Render/Edit/KYEditManagerInternal.h"
#include "Render/Edit/KYEffectManagerRules.h"
#include "Render/Edit/KYFilterEffectImpl.h"
#include "Render/Edit/KYRenderTrackImpl.h"
#include "Render/Edit/ZuEditRender.h"
#include "Render/Graph/RenderComp.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Media/AVSource.h"

namespace KYEdit {

using namespace KYVideoEngine::Core;

KYFilterEffectManager::KYFilterEffectManager(KYRenderTrackImpl* track) : mTrack(track) {}

KYFilterEffectManager::KYFilterEffectManager(KYRenderTrackImpl* track, const KYFilterEffectManager& source)
    : mTrack(track) {
    auto& from = const_cast<KYFilterEffectManager&>(source);
    // This is the source's mutex. addEffectCopy locks this manager's own, so the two locks do not
    // collide.
    std::lock_guard<std::mutex> lock(from.mMutex);
    for (KYFilterEffectImpl* effect : from.mEffects) addEffectCopy(effect, -1);
}

KYFilterEffectManager::~KYFilterEffectManager() {
    for (KYFilterEffectImpl* effect : mEffects) delete effect;
    mEffects.clear();
    // The layer goes before the source it shows is removed from the render manager.
    delete mInputLayer;
    if (!mInputSourceKey.empty() && mTrack && mTrack->editManagerInternal()) {
        if (RenderManager* root = mTrack->editManagerInternal()->renderManager()) {
            root->removeSource(mInputSourceKey, true);
        }
    }
}

// ---- the list ----

KYFilterEffectImpl* KYFilterEffectManager::insert(KYFilterEffectImpl* effect, int index) {
    // Takes ownership in every case: an invalid effect is deleted here and the caller gets null,
    // so callers must not touch the pointer they passed in afterwards.
    if (!effect->isValid()) {
        delete effect;
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(mMutex);
    auto at = mEffects.begin();
    // The position is worked out from the size under the same lock as the insertion, so it still
    // fits the list when it is used.
    std::advance(at, static_cast<long>(effectInsertPosition(index, mEffects.size())));
    mEffects.insert(at, effect);
    return effect;
}

KYFilterEffectImpl* KYFilterEffectManager::addEffect(const KYZUResource& filterPackage, int index) {
    auto* effect = new KYFilterEffectImpl(mTrack);
    // The error code is not asked for. Whether the package was usable shows in isValid, which
    // insert tests.
    effect->setResource(filterPackage, nullptr);
    return insert(effect, index);
}

KYFilterEffectImpl* KYFilterEffectManager::addEffectCopy(const KYFilterEffectImpl* source, int index) {
    if (!source) return nullptr;
    return insert(new KYFilterEffectImpl(mTrack, source), index);
}

KYFilterEffectImpl* KYFilterEffectManager::addEffectFromJson(const rapidjson::Value& effectObject,
                                                             int index) {
    return insert(new KYFilterEffectImpl(mTrack, effectObject), index);
}

bool KYFilterEffectManager::removeEffect(const std::string& uuid) {
    std::lock_guard<std::mutex> lock(mMutex);
    for (auto it = mEffects.begin(); it != mEffects.end(); ++it) {
        if ((*it)->uuid() != uuid) continue;
        KYFilterEffectImpl* removed = *it;
        mEffects.erase(it);
        // The frame being drawn may still use it: it goes at the next draw.
        KYEditManagerInternal* project = mTrack ? mTrack->editManagerInternal() : nullptr;
        if (project) {
            // The task now owns the effect. It has already left the list, so effect() no longer
            // finds it although the object still exists.
            project->postTask([removed] { delete removed; });
        } else {
            delete removed;
        }
        return true;
    }
    return false;
}

bool KYFilterEffectManager::removeEffect(const KYFilterEffectImpl* effect) {
    // Matches by uuid, not by address. Null gives false.
    return effect && removeEffect(const_cast<KYFilterEffectImpl*>(effect)->uuid());
}

KYFilterEffectImpl* KYFilterEffectManager::effect(const std::string& uuid) {
    std::lock_guard<std::mutex> lock(mMutex);
    for (KYFilterEffectImpl* effect : mEffects) {
        if (effect->uuid() == uuid) return effect;
    }
    return nullptr;
}

void KYFilterEffectManager::effects(std::vector<KYFilterEffectImpl*>& out) {
    out.clear();
    std::lock_guard<std::mutex> lock(mMutex);
    out.insert(out.end(), mEffects.begin(), mEffects.end());
}

size_t KYFilterEffectManager::effectCount() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mEffects.size();
}

void KYFilterEffectManager::refreshEffects() {
    std::lock_guard<std::mutex> lock(mMutex);
    for (KYFilterEffectImpl* effect : mEffects) effect->refresh();
}

// ---- per frame ----

double KYFilterEffectManager::materialSeconds(const TimeUnit& localTime) const {
    // Without a track the local time stands for the material time.
    return mTrack ? mTrack->toMaterialTime(localTime.seconds()) : localTime.seconds();
}

void KYFilterEffectManager::prefetch(const TimeUnit& localTime, FrameRequestMap& requests) {
    const double m = materialSeconds(localTime);
    std::lock_guard<std::mutex> lock(mMutex);
    for (KYFilterEffectImpl* effect : mEffects) effect->prefetch(m, requests);
}

void KYFilterEffectManager::setInputTexture(GLTexture texture) {
    mInputTexture = texture;
}

void KYFilterEffectManager::render(const TimeUnit& localTime) {
    // The output starts as the input, so a frame without an active effect passes the picture
    // through unchanged.
    mOutputTexture = mInputTexture;
    RenderComp* comp = mTrack ? mTrack->trackEffectComp() : nullptr;
    const double m = materialSeconds(localTime);
    int count = 0;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        for (KYFilterEffectImpl* effect : mEffects) {
            // Runs for inactive effects too, before the activity test.
            effect->prepareRender();
            if (!comp || !effect->isActiveAt(m)) continue;
            RenderAVLayer* layer = effect->currentLayer();
            timeEffectLayer(*layer, *effect, comp->frameRate());
            comp->addLayer(layer, false, LayerGroupType::Content);
            ++count;
        }
    }
    // Also covers a missing composition: count then stays 0, so comp is not null below this line.
    if (count == 0) return;
    if (!mInputLayer) makeInputLayer(*comp);
    // The source outlives the frame while the input texture may change, so it is pointed at the
    // current one before each draw.
    if (AVSource* input = mInputLayer->source()) input->setTexture(mInputTexture);
    // The end counts from material time zero, as m does. With an offset of 2 s and a duration of 5
    // s, the input layer and the composition both end at 7 s.
    const TimeUnit end(mTrack->storedOffset() + mTrack->storedDuration(), localTime.rate());
    mInputLayer->setDuration(end);
    comp->addLayer(mInputLayer, true, LayerGroupType::Content);
    comp->setDuration(end);
    const TimeUnit at(m, comp->frameRate());
    comp->setCurrentTime(at);
    comp->render(GLTexture(), at);
    // Layers are added anew for each drawn frame. Left in, they would pile up in the composition.
    comp->clearLayers();
    mTrack->swapTrackEffectTexture();
    // Read after the swap, since the swap decides which texture the track reports.
    mOutputTexture = mTrack->trackTexture();
}

void KYFilterEffectManager::makeInputLayer(RenderComp& comp) {
    mInputLayer = new RenderAVLayer(&comp);
    RenderManager* root = mTrack->editManagerInternal()->renderManager();
    // Registered with an empty texture that render fills in later. Without a render manager the
    // key stays empty, and the destructor then has no source to remove.
    mInputSourceKey = root ? root->addTextureSource(GLTexture(), 2, mTrack->width(), mTrack->height(),
                                                    "filter_manager_input_" + nextSequenceId())
                           : std::string();
    mInputLayer->setSourceKey(mInputSourceKey, true);
}

GLTexture KYFilterEffectManager::outputTexture() const {
    return mOutputTexture;
}

void KYFilterEffectManager::onTrackSizeChanged() {
    {
        std::lock_guard<std::mutex> lock(mMutex);
        for (KYFilterEffectImpl* effect : mEffects) effect->onTrackSizeChanged();
    }
    if (!mInputLayer) return;
    KYEditManagerInternal* project = mTrack->editManagerInternal();
    RenderAVLayer* oldLayer = mInputLayer;
    const std::string oldKey = mInputSourceKey;
    // The old layer and key are captured by value because the members are overwritten right below.
    // The task deletes the layer before the source it shows.
    project->postTask([project, oldLayer, oldKey] {
        delete oldLayer;
        if (RenderManager* root = project->renderManager()) root->removeSource(oldKey, true);
    });
    mInputLayer = nullptr;
    mInputSourceKey.clear();
    // Without a composition the layer stays null, and render makes it when it next has something
    // to draw.
    if (RenderComp* comp = mTrack->trackEffectComp()) makeInputLayer(*comp);
}

void KYFilterEffectManager::releaseGL() {
    std::lock_guard<std::mutex> lock(mMutex);
    for (KYFilterEffectImpl* effect : mEffects) effect->releaseGL();
}

// ---- JSON ----

void KYFilterEffectManager::toJson(KYJsonWriter& writer) {
    writer.StartObject();
    writer.Key(kFilterEffectKeys.listKey);
    writer.StartArray();
    {
        std::lock_guard<std::mutex> lock(mMutex);
        for (KYFilterEffectImpl* effect : mEffects) effect->toJson(writer);
    }
    writer.EndArray();
    writer.EndObject();
}

void KYFilterEffectManager::fromJson(const rapidjson::Value& managerObject) {
    if (!managerObject.IsObject()) return;
    const auto list = managerObject.FindMember(kFilterEffectKeys.listKey);
    if (list == managerObject.MemberEnd() || !list->value.IsArray()) return;
    // Adds to the effects already in the list. An element that gives an invalid effect is dropped
    // by insert and the rest still load.
    for (const auto& element : list->value.GetArray()) addEffectFromJson(element, -1);
}

}  // namespace KYEdit
