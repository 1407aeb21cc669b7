#pragma once

#include <rapidjson/fwd.h>

#include <cstddef>
#include <list>
#include <mutex>
#include <string>
#include <vector>

#include "Render/Edit/KYJsonWriter.h"
#include "Render/GL/GLTexture.h"
#include "Render/Graph/FrameRequestMap.h"

namespace KYVideoEngine::Core {
class TimeUnit;
class RenderComp;
}  // namespace KYVideoEngine::Core

namespace KYEdit {

class KYRenderTrackImpl;
class KYZUResource;
class KYAnimationEffectImpl;

// The animations of one media or sticker track: the last active one is shown through a host composition of
// the manager, which the track then shows instead of its own texture. It follows the rules of
// KYEffectManagerRules.h.
class KYAnimationEffectManager {
public:
    explicit KYAnimationEffectManager(KYRenderTrackImpl* track);
    // Copies of every effect of source, for a copied track.
    KYAnimationEffectManager(KYRenderTrackImpl* track, const KYAnimationEffectManager& source);
    // Deletes the effects at once.
    ~KYAnimationEffectManager();
    KYAnimationEffectManager(const KYAnimationEffectManager&) = delete;
    KYAnimationEffectManager& operator=(const KYAnimationEffectManager&) = delete;

    KYAnimationEffectImpl* addEffect(const KYZUResource& animationPackage, int index);
    KYAnimationEffectImpl* addEffectCopy(const KYAnimationEffectImpl* source, int index);
    KYAnimationEffectImpl* addEffectFromJson(const rapidjson::Value& effectObject, int index);
    // Out of the list at once; deleted at the next draw.
    bool removeEffect(const std::string& uuid);
    bool removeEffect(const KYAnimationEffectImpl* effect);
    KYAnimationEffectImpl* effect(const std::string& uuid);
    void effects(std::vector<KYAnimationEffectImpl*>& out);
    size_t effectCount();
    void refreshEffects();
    void onTrackSizeChanged();
    // The frames the active effects will need.
    void prefetch(const KYVideoEngine::Core::TimeUnit& localTime,
                  KYVideoEngine::Core::FrameRequestMap& requests);
    void setInputTexture(KYVideoEngine::Core::GLTexture texture);
    // True when an animation is shown this frame.
    bool render(const KYVideoEngine::Core::TimeUnit& localTime);
    void releaseGL();
    void fromJson(const rapidjson::Value& managerObject);
    void toJson(KYJsonWriter& writer);
    // The key of the host composition's source, which the track shows
    // while render answers true.
    std::string sourceKey();
    // Empties the host composition's layer list.
    void clearHostedLayers();
    // Some effect with a package holds the track-local time.
    bool hasActiveEffect(double localSeconds);

private:
    KYRenderTrackImpl* mTrack;
    KYVideoEngine::Core::GLTexture mInputTexture;
    KYVideoEngine::Core::RenderComp* mHostComp = nullptr;
    std::string mSourceKey;
    std::mutex mMutex;
    std::list<KYAnimationEffectImpl*> mEffects;
};

}  // namespace KYEdit
