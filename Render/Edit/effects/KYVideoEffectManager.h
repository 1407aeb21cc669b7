#pragma once

#include <rapidjson/fwd.h>

#include <cstddef>
#include <string>
#include <vector>

#include "Render/Edit/effects/KYEffectList.h"
#include "Render/Edit/values/KYJsonWriter.h"
#include "Render/GL/GLTexture.h"
#include "Render/Graph/FrameRequestMap.h"

namespace KYVideoEngine::Core {
class TimeUnit;
}  // namespace KYVideoEngine::Core

namespace KYEdit {

class KYEditManagerInternal;
class KYRenderTrackImpl;
class KYVideoEffectImpl;
class KYZUResource;

// The video effects of one media or sticker track, each active one in its own pass of the track's effect
// composition on the previous one's result. It follows the rules of KYEffectManagerRules.h.
class KYVideoEffectManager {
public:
    explicit KYVideoEffectManager(KYRenderTrackImpl* track);
    // Copies of every effect of source, for a copied track.
    KYVideoEffectManager(KYRenderTrackImpl* track, const KYVideoEffectManager& source);
    // Deletes the effects at once.
    ~KYVideoEffectManager();
    KYVideoEffectManager(const KYVideoEffectManager&) = delete;
    KYVideoEffectManager& operator=(const KYVideoEffectManager&) = delete;

    // Null when the package does not load.
    KYVideoEffectImpl* addEffect(const KYZUResource& videoEffectPackage, int index);
    KYVideoEffectImpl* addEffectCopy(const KYVideoEffectImpl* source, int index);
    KYVideoEffectImpl* addEffectFromJson(const rapidjson::Value& effectObject, int index);
    // Out of the list at once; deleted at the next draw.
    bool removeEffect(const std::string& uuid);
    KYVideoEffectImpl* effect(const std::string& uuid);
    void effects(std::vector<KYVideoEffectImpl*>& out);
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
    KYEditManagerInternal* tasks() const;
    double materialSeconds(const KYVideoEngine::Core::TimeUnit& localTime) const;

    KYRenderTrackImpl* mTrack;
    KYVideoEngine::Core::GLTexture mInputTexture;
    KYVideoEngine::Core::GLTexture mOutputTexture;
    KYEffectList<KYVideoEffectImpl> mEffects;
};

}  // namespace KYEdit
