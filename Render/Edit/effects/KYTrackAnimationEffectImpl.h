#pragma once

#include <rapidjson/fwd.h>

#include <mutex>

#include "Render/Edit/KYZUTrackAnimationEffect.h"
#include "Render/Edit/effects/KYBaseEffectImpl.h"

namespace KYVideoEngine::Core {
class TransformManager;
}

namespace KYEdit {

class KYTrackAnimationPackage;
class KYZUResource;

// A track-animation package (resource type 13): per template frame a
// transform sample, fitted to the track's width, that the manager writes
// into the null layer the track hangs under while the effect is active.
// Its JSON kind member is "t_anim" with, when a package is held, "pack".
class KYTrackAnimationEffectImpl : public KYZUTrackAnimationEffect, public KYBaseEffectImpl {
public:
    KYTrackAnimationEffectImpl(KYRenderTrackImpl* track, const KYZUResource& package, double duration);
    KYTrackAnimationEffectImpl(KYRenderTrackImpl* track, const KYTrackAnimationEffectImpl& source);
    KYTrackAnimationEffectImpl(KYRenderTrackImpl* track, const rapidjson::Value& object);
    ~KYTrackAnimationEffectImpl() override;

    bool setResource(const KYZUResource& package, KYZU_ERROR_CODE* error) override;
    const KYZUResource* resource() override;
    KYPackage* package() override;
    void fromJson(const rapidjson::Value& effectObject) override;
    void toJson(KYJsonWriter& writer) override;

    // The package's samples as read, and fitted to the track (fitting new
    // samples first; on the drawing thread).
    KYVideoEngine::Core::TransformManager* keyframes();
    KYVideoEngine::Core::TransformManager* scaledKeyframes();
    void loadKeyframes();
    void scaleKeyframes();
    // Writes the transform at the template time into the target.
    void applyAt(double templateSeconds, KYVideoEngine::Core::TransformManager* target);
    // The package's length in seconds, 0 without one.
    double packageDuration();

private:
    void setSamples(KYVideoEngine::Core::TransformManager& samples, int64_t firstFrame);
    // scaleKeyframes with the mutex held.
    void scaleLocked();

    KYTrackAnimationPackage* mPackage = nullptr;
    std::mutex mMutex;
    KYVideoEngine::Core::TransformManager* mKeyframes;
    KYVideoEngine::Core::TransformManager* mScaledKeyframes;
    // New samples wait to be fitted by the drawing thread.
    bool mScaleDue = false;
};

}  // namespace KYEdit
