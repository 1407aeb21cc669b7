#pragma once

#include <rapidjson/fwd.h>

#include "Render/Edit/effects/KYGenericEffectImpl.h"

namespace KYEdit {

// Colour adjustment: brightness, contrast, saturation, sharpen, highlight,
// shadow, exposure, hue and colour temperature ("cct", -1..1, warmer above
// 0), each a setting of the one-pass colour effect; all at 0 it is not
// applicable and the chain skips it. A stored effect without one of them
// keeps that one at 0.
class KYColorAdjustmentEffect : public KYGenericEffectImpl {
public:
    // Every default stored and pushed.
    explicit KYColorAdjustmentEffect(KYRenderTrackImpl* track);
    // The source's values stored and pushed, under a new id.
    KYColorAdjustmentEffect(KYRenderTrackImpl* track, const KYColorAdjustmentEffect& source);
    // The defaults, then what the effect's object holds (only that pushed).
    KYColorAdjustmentEffect(KYRenderTrackImpl* track, const rapidjson::Value& effectObject);
    ~KYColorAdjustmentEffect() override;

    void applyAttribute(const std::string& name, KYZUVariant value) override;
    KYVideoEngine::Core::RenderEffect* createRenderEffect(KYRenderTrackImpl* track) override;
    void loadDefaultAttributes() override;
};

}  // namespace KYEdit
