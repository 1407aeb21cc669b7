#pragma once

#include <rapidjson/fwd.h>

#include <cstddef>
#include <string>
#include <vector>

#include "Render/Edit/effects/KYEffectList.h"
#include "Render/Edit/effects/KYGenericEffectImpl.h"
#include "Render/Edit/values/KYJsonWriter.h"
#include "Render/GL/GLTexture.h"
#include "Render/Graph/FrameRequestMap.h"

namespace KYVideoEngine::Core {
class TimeUnit;
}  // namespace KYVideoEngine::Core

namespace KYEdit {

class KYRenderTrackImpl;

// The generic effects of one visual track, rendered one after another onto the track's picture through its
// effect composition: each active effect is one pass into the composition's ping-pong pair, whose result the
// track then takes, so a chain of any length makes no texture. It follows the rules of
// KYEffectManagerRules.h.
class KYGenericEffectManager {
public:
    explicit KYGenericEffectManager(KYRenderTrackImpl* track);
    // Copies of every effect of source, for a copied track.
    KYGenericEffectManager(KYRenderTrackImpl* track, const KYGenericEffectManager& source);
    // Deletes the effects at once.
    ~KYGenericEffectManager();
    KYGenericEffectManager(const KYGenericEffectManager&) = delete;
    KYGenericEffectManager& operator=(const KYGenericEffectManager&) = delete;

    // Null for a generic type outside 0 to 5.
    KYGenericEffectImpl* addEffect(int genericType, int index);
    KYGenericEffectImpl* addEffectCopy(const KYGenericEffectImpl* source, int index);
    KYGenericEffectImpl* addEffectFromJson(const rapidjson::Value& effectObject, int index);
    // Out of the list at once; deleted at the next draw.
    bool removeEffect(const std::string& uuid);
    bool removeEffect(const KYGenericEffectImpl* effect);
    KYGenericEffectImpl* effect(const std::string& uuid);
    void effects(std::vector<KYGenericEffectImpl*>& out);
    size_t effectCount();
    void refreshEffects();
    void onTrackSizeChanged();
    // The frames the active effects will need.
    void prefetch(const KYVideoEngine::Core::TimeUnit& localTime,
                  KYVideoEngine::Core::FrameRequestMap& requests);
    void setInputTexture(KYVideoEngine::Core::GLTexture texture);
    void render(const KYVideoEngine::Core::TimeUnit& localTime);
    // The result of the last render; the input when no effect drew.
    KYVideoEngine::Core::GLTexture outputTexture() const;
    void releaseGL();
    void fromJson(const rapidjson::Value& managerObject);
    void toJson(KYJsonWriter& writer);

private:
    KYRenderTrackImpl* mTrack;
    KYVideoEngine::Core::GLTexture mInputTexture;
    KYVideoEngine::Core::GLTexture mOutputTexture;
    KYEffectList<KYGenericEffectImpl> mEffects;
};

}  // namespace KYEdit
