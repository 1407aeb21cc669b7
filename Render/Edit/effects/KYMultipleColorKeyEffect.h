#pragma once

#include <rapidjson/fwd.h>

#include "Render/Edit/effects/KYGenericEffectImpl.h"

namespace KYEdit {

// Multiple colour key: the key colours as one text of colour texts joined
// by ";", with the chroma key's bands and edges.
class KYMultipleColorKeyEffect : public KYGenericEffectImpl {
public:
    // Every default stored and pushed.
    explicit KYMultipleColorKeyEffect(KYRenderTrackImpl* track);
    // The source's values stored and pushed, under a new id.
    KYMultipleColorKeyEffect(KYRenderTrackImpl* track, const KYMultipleColorKeyEffect& source);
    // The defaults, then what the effect's object holds (only that pushed).
    KYMultipleColorKeyEffect(KYRenderTrackImpl* track, const rapidjson::Value& effectObject);
    ~KYMultipleColorKeyEffect() override;

    void applyAttribute(const std::string& name, KYZUVariant value) override;
    KYVideoEngine::Core::RenderEffect* createRenderEffect(KYRenderTrackImpl* track) override;
    void loadDefaultAttributes() override;
};

}  // namespace KYEdit
