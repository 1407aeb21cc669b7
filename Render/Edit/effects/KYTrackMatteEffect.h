#pragma once

#include <rapidjson/fwd.h>

#include "Render/Edit/effects/KYGenericEffectImpl.h"

namespace KYEdit {

// Track matte: another media file whose luminance or alpha (the matte
// type) scales the track's alpha.
class KYTrackMatteEffect : public KYGenericEffectImpl {
public:
    // Every default stored and pushed.
    explicit KYTrackMatteEffect(KYRenderTrackImpl* track);
    // The source's values stored and pushed, under a new id.
    KYTrackMatteEffect(KYRenderTrackImpl* track, const KYTrackMatteEffect& source);
    // The defaults, then what the effect's object holds (only that pushed).
    KYTrackMatteEffect(KYRenderTrackImpl* track, const rapidjson::Value& effectObject);
    ~KYTrackMatteEffect() override;

    void applyAttribute(const std::string& name, KYZUVariant value) override;
    KYVideoEngine::Core::RenderEffect* createRenderEffect(KYRenderTrackImpl* track) override;
    void loadDefaultAttributes() override;
};

}  // namespace KYEdit
