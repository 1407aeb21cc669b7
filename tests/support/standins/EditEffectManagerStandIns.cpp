// The per-track effect managers as the tracks see them before the effect
// subsystem builds them: empty lists, nothing made, the input handed on.
#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "Render/Edit/KYEffectManagerRules.h"
#include "Render/Edit/KYTrackAnimationEffectManager.h"

namespace KYEdit {

using namespace KYVideoEngine::Core;

namespace {

void writeEmptyList(KYJsonWriter& writer, const char* listKey) {
    writer.StartObject();
    writer.Key(listKey);
    writer.StartArray();
    writer.EndArray();
    writer.EndObject();
}

}  // namespace

KYTrackAnimationEffectImpl* KYTrackAnimationEffectManager::addEffect(const KYZUResource& /*package*/,
                                                                     double /*duration*/, int /*index*/) {
    return nullptr;
}

KYTrackAnimationEffectImpl* KYTrackAnimationEffectManager::addEffect(const KYZUResource& /*package*/,
                                                                     int /*followType*/, double /*duration*/,
                                                                     int /*index*/) {
    return nullptr;
}

bool KYTrackAnimationEffectManager::render(double /*localSeconds*/) {
    return false;
}

RenderNullLayer* KYTrackAnimationEffectManager::transformLayer() {
    return mTransformLayer;
}

RenderNullLayer* KYTrackAnimationEffectManager::transformParentLayer() {
    return mTransformParentLayer;
}

// ---- KYTrackAnimationEffectManager ----

KYTrackAnimationEffectManager::KYTrackAnimationEffectManager(KYRenderTrackImpl* track) : mTrack(track) {}

KYTrackAnimationEffectManager::KYTrackAnimationEffectManager(KYRenderTrackImpl* track,
                                                             const KYTrackAnimationEffectManager& /*source*/)
    : mTrack(track) {}

KYTrackAnimationEffectManager::~KYTrackAnimationEffectManager() = default;

KYTrackAnimationEffectImpl* KYTrackAnimationEffectManager::addEffectCopy(
    const KYTrackAnimationEffectImpl* /*source*/, int /*index*/) {
    return nullptr;
}

KYTrackAnimationEffectImpl* KYTrackAnimationEffectManager::addEffectFromJson(
    const rapidjson::Value& /*effectObject*/, int /*index*/) {
    return nullptr;
}

bool KYTrackAnimationEffectManager::removeEffect(const std::string& /*uuid*/) {
    return false;
}

KYTrackAnimationEffectImpl* KYTrackAnimationEffectManager::effect(const std::string& /*uuid*/) {
    return nullptr;
}

void KYTrackAnimationEffectManager::effects(std::vector<KYTrackAnimationEffectImpl*>& /*out*/) {}

size_t KYTrackAnimationEffectManager::effectCount() {
    return 0;
}

void KYTrackAnimationEffectManager::refreshEffects() {}

void KYTrackAnimationEffectManager::onTrackSizeChanged() {}

void KYTrackAnimationEffectManager::releaseGL() {}

void KYTrackAnimationEffectManager::fromJson(const rapidjson::Value& /*managerObject*/) {}

void KYTrackAnimationEffectManager::toJson(KYJsonWriter& writer) {
    writeEmptyList(writer, kTrackAnimationEffectKeys.listKey);
}

}  // namespace KYEdit
