#pragma once

#include <rapidjson/fwd.h>

#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

#include "Render/Edit/effects/KYEffectList.h"
#include "Render/Edit/values/KYJsonWriter.h"
#include "Render/GL/GLTexture.h"
#include "Render/Graph/FrameRequestMap.h"

namespace KYVideoEngine::Core {
class RenderManager;
class TimeUnit;
}  // namespace KYVideoEngine::Core

namespace KYEdit {

class KYAnimationEffectImpl;
class KYEditManagerInternal;
class KYRenderTrackImpl;
class KYZUResource;
class ZuAnimationComp;

// The animations of one media or sticker track: the last active one is shown through a host composition of
// the manager, which the track then shows instead of its own texture. It follows the rules of
// KYEffectManagerRules.h.
class KYAnimationEffectManager {
public:
    explicit KYAnimationEffectManager(KYRenderTrackImpl* track);
    // Copies of every effect of source, for a copied track.
    KYAnimationEffectManager(KYRenderTrackImpl* track, const KYAnimationEffectManager& source);
    // Deletes the effects at once, then the host composition and its source.
    ~KYAnimationEffectManager();
    KYAnimationEffectManager(const KYAnimationEffectManager&) = delete;
    KYAnimationEffectManager& operator=(const KYAnimationEffectManager&) = delete;

    // Null when the package does not load.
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
    // A new host composition for the track's new size; the old one and its
    // source go at the next draw.
    void onTrackSizeChanged();
    // The frames the animation that will be shown needs.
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
    ZuAnimationComp* hostComp() const { return mHostComp.load(); }

private:
    KYEditManagerInternal* tasks() const;
    KYVideoEngine::Core::RenderManager* root() const;
    double materialSeconds(const KYVideoEngine::Core::TimeUnit& localTime) const;
    // A host composition at the rate and size of the track's composition,
    // named and keyed by prefix and two sequence numbers.
    void buildHostComp(const std::string& prefix);

    KYRenderTrackImpl* mTrack;
    // Replaced on the drawing thread; new effects are bound to it from the
    // editing thread.
    std::atomic<ZuAnimationComp*> mHostComp{nullptr};
    std::string mSourceKey;
    KYVideoEngine::Core::GLTexture mInputTexture;
    KYEffectList<KYAnimationEffectImpl> mEffects;
};

}  // namespace KYEdit
