#pragma once

#include <rapidjson/fwd.h>

#include "Render/Edit/effects/KYGenericEffectImpl.h"

namespace KYEdit {

// Gaussian blur: the radius in pixels of the full-size picture.
class KYGaussianBlurEffect : public KYGenericEffectImpl {
public:
    // Every default stored and pushed.
    explicit KYGaussianBlurEffect(KYRenderTrackImpl* track);
    // The source's values stored and pushed, under a new id.
    KYGaussianBlurEffect(KYRenderTrackImpl* track, const KYGaussianBlurEffect& source);
    // The defaults, then what the effect's object holds (only that pushed).
    KYGaussianBlurEffect(KYRenderTrackImpl* track, const rapidjson::Value& effectObject);
    ~KYGaussianBlurEffect() override;

    void applyAttribute(const std::string& name, KYZUVariant value) override;
    KYVideoEngine::Core::RenderEffect* createRenderEffect(KYRenderTrackImpl* track) override;
    void loadDefaultAttributes() override;
};

}  // namespace KYEdit
