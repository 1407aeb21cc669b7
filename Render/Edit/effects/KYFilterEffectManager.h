#pragma once

#include <rapidjson/fwd.h>

#include <cstddef>
#include <string>
#include <vector>

#include "Render/Edit/effects/KYEffectList.h"
#include "Render/Edit/effects/KYFilterEffectImpl.h"
#include "Render/Edit/values/KYJsonWriter.h"
#include "Render/GL/GLTexture.h"
#include "Render/Graph/FrameRequestMap.h"

namespace KYVideoEngine::Core {
class TimeUnit;
class RenderAVLayer;
class RenderComp;
}  // namespace KYVideoEngine::Core

namespace KYEdit {

class KYEditManagerInternal;
class KYRenderTrackImpl;
class KYZUResource;

// The filters of one media or sticker track, all active ones drawn in one pass of the track's effect
// composition over an input layer that shows the track's picture. It follows the rules of
// KYEffectManagerRules.h.
class KYFilterEffectManager {
public:
    explicit KYFilterEffectManager(KYRenderTrackImpl* track);
    // Copies of every effect of source, for a copied track.
    KYFilterEffectManager(KYRenderTrackImpl* track, const KYFilterEffectManager& source);
    // Deletes the effects at once.
    ~KYFilterEffectManager();
    KYFilterEffectManager(const KYFilterEffectManager&) = delete;
    KYFilterEffectManager& operator=(const KYFilterEffectManager&) = delete;

    // Null when the package does not load.
    KYFilterEffectImpl* addEffect(const KYZUResource& filterPackage, int index);
    KYFilterEffectImpl* addEffectCopy(const KYFilterEffectImpl* source, int index);
    KYFilterEffectImpl* addEffectFromJson(const rapidjson::Value& effectObject, int index);
    // Out of the list at once; deleted at the next draw.
    bool removeEffect(const std::string& uuid);
    bool removeEffect(const KYFilterEffectImpl* effect);
    KYFilterEffectImpl* effect(const std::string& uuid);
    void effects(std::vector<KYFilterEffectImpl*>& out);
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
    // The key of the texture source under the input layer; empty until a
    // frame drew a filter.
    const std::string& inputSourceKey() const { return mInputSourceKey; }
    void fromJson(const rapidjson::Value& managerObject);
    void toJson(KYJsonWriter& writer);

private:
    KYEditManagerInternal* tasks() const;
    double materialSeconds(const KYVideoEngine::Core::TimeUnit& localTime) const;
    // The layer at the bottom of the effect composition that shows the
    // track's picture, over a texture source of the track's size.
    void makeInputLayer(KYVideoEngine::Core::RenderComp& comp);

    KYRenderTrackImpl* mTrack;
    KYVideoEngine::Core::GLTexture mInputTexture;
    KYVideoEngine::Core::GLTexture mOutputTexture;
    KYVideoEngine::Core::RenderAVLayer* mInputLayer = nullptr;
    std::string mInputSourceKey;
    KYEffectList<KYFilterEffectImpl> mEffects;
};

}  // namespace KYEdit
