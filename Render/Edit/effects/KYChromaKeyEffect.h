#pragma once

#include <rapidjson/fwd.h>

#include "Render/Edit/effects/KYGenericEffectImpl.h"

namespace KYEdit {

// Chroma key: the key colour, and similarity, smoothness and spill reduction
// as fractions (the render effect takes thousandths), edge thinning and
// feathering in pixels.
class KYChromaKeyEffect : public KYGenericEffectImpl {
public:
    // Every default stored and pushed.
    explicit KYChromaKeyEffect(KYRenderTrackImpl* track);
    // The source's values stored and pushed, under a new id.
    KYChromaKeyEffect(KYRenderTrackImpl* track, const KYChromaKeyEffect& source);
    // The defaults, then what the effect's object holds (only that pushed).
    KYChromaKeyEffect(KYRenderTrackImpl* track, const rapidjson::Value& effectObject);
    ~KYChromaKeyEffect() override;

    void applyAttribute(const std::string& name, KYZUVariant value) override;
    KYVideoEngine::Core::RenderEffect* createRenderEffect(KYRenderTrackImpl* track) override;
    void loadDefaultAttributes() override;
};

}  // namespace KYEdit
