#pragma once

#include <rapidjson/fwd.h>

#include <cstddef>
#include <string>
#include <vector>

#include "Render/Edit/effects/KYEffectList.h"
#include "Render/Edit/effects/KYTrackAnimationEffectImpl.h"
#include "Render/Edit/values/KYJsonWriter.h"

namespace KYVideoEngine::Core {
class RenderNullLayer;
}  // namespace KYVideoEngine::Core

namespace KYEdit {

class KYRenderTrackImpl;
class KYZUResource;

// The track animations of one visual track: the active one writes its transform into a null layer that the
// track hangs under. It follows the rules of KYEffectManagerRules.h.
class KYTrackAnimationEffectManager {
public:
    explicit KYTrackAnimationEffectManager(KYRenderTrackImpl* track);
    // Copies of every effect of source, for a copied track.
    KYTrackAnimationEffectManager(KYRenderTrackImpl* track, const KYTrackAnimationEffectManager& source);
    // Deletes the effects at once.
    ~KYTrackAnimationEffectManager();
    KYTrackAnimationEffectManager(const KYTrackAnimationEffectManager&) = delete;
    KYTrackAnimationEffectManager& operator=(const KYTrackAnimationEffectManager&) = delete;

    KYTrackAnimationEffectImpl* addEffect(const KYZUResource& package, double duration, int index);
    KYTrackAnimationEffectImpl* addEffect(const KYZUResource& package, int followType, double duration,
                                          int index);
    KYTrackAnimationEffectImpl* addEffectCopy(const KYTrackAnimationEffectImpl* source, int index);
    KYTrackAnimationEffectImpl* addEffectFromJson(const rapidjson::Value& effectObject, int index);
    // Out of the list at once; deleted at the next draw.
    bool removeEffect(const std::string& uuid);
    KYTrackAnimationEffectImpl* effect(const std::string& uuid);
    void effects(std::vector<KYTrackAnimationEffectImpl*>& out);
    size_t effectCount();
    void refreshEffects();
    void onTrackSizeChanged();
    // True when a track animation is active at the track-local time.
    bool render(double localSeconds);
    void releaseGL();
    void fromJson(const rapidjson::Value& managerObject);
    void toJson(KYJsonWriter& writer);
    // The layer that receives the animated transform, and its parent that
    // carries the track's own position and scale.
    KYVideoEngine::Core::RenderNullLayer* transformLayer();
    KYVideoEngine::Core::RenderNullLayer* transformParentLayer();
    KYRenderTrackImpl* track() const { return mTrack; }

private:
    KYRenderTrackImpl* mTrack;
    KYVideoEngine::Core::RenderNullLayer* mTransformLayer = nullptr;
    KYVideoEngine::Core::RenderNullLayer* mTransformParentLayer = nullptr;
    KYEffectList<KYTrackAnimationEffectImpl> mEffects;
};

}  // namespace KYEdit
