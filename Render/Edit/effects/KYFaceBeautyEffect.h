#pragma once

#include <rapidjson/fwd.h>

#include "Render/Edit/effects/KYGenericEffectImpl.h"

namespace KYEdit {

// Face beauty: skin smoothing (blur, skin range, skin hue) and whitening,
// reddening and pink tint in percent.
class KYFaceBeautyEffect : public KYGenericEffectImpl {
public:
    // Every default stored and pushed.
    explicit KYFaceBeautyEffect(KYRenderTrackImpl* track);
    // The source's values stored and pushed, under a new id.
    KYFaceBeautyEffect(KYRenderTrackImpl* track, const KYFaceBeautyEffect& source);
    // The defaults, then what the effect's object holds (only that pushed).
    KYFaceBeautyEffect(KYRenderTrackImpl* track, const rapidjson::Value& effectObject);
    ~KYFaceBeautyEffect() override;

    void applyAttribute(const std::string& name, KYZUVariant value) override;
    KYVideoEngine::Core::RenderEffect* createRenderEffect(KYRenderTrackImpl* track) override;
    void loadDefaultAttributes() override;
};

}  // namespace KYEdit
