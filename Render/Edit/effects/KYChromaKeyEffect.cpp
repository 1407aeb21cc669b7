/*
 * Keys a colour out of a track's picture by feeding named attributes to a ChromaKeyEffect. Each
 * constructor fills the attributes its own way, from defaults, another effect or JSON, and
 * applyAttribute turns a stored value into the unit the render effect takes. createRenderEffect
 * decides the concrete type that applyAttribute casts to.
 */
#include "Render/Edit/effects/KYChromaKeyEffect.h"

#include <rapidjson/document.h>

#include <string>

#include "Render/Edit/tracks/KYRenderTrackImpl.h"
#include "Render/Edit/values/KYValueConversions.h"
#include "Render/Effects/ChromaKeyEffect.h"

namespace KYEdit {

using namespace KYVideoEngine::Core;

KYChromaKeyEffect::KYChromaKeyEffect(KYRenderTrackImpl* track) : KYGenericEffectImpl(track, kChromaKey) {
    resetAttributes();
}

// The virtual base is built by the most derived class, so it starts fresh here and takes nothing
// from source.
KYChromaKeyEffect::KYChromaKeyEffect(KYRenderTrackImpl* track, const KYChromaKeyEffect& source)
    : KYZUBaseEffect(), KYGenericEffectImpl(track, source) {
    copyAttributesFrom(source);
}

KYChromaKeyEffect::KYChromaKeyEffect(KYRenderTrackImpl* track, const rapidjson::Value& effectObject)
    : KYGenericEffectImpl(track, kChromaKey) {
    readAttributes(effectObject);
}

KYChromaKeyEffect::~KYChromaKeyEffect() = default;

RenderEffect* KYChromaKeyEffect::createRenderEffect(KYRenderTrackImpl* track) {
    return new ChromaKeyEffect(track);
}

// The cast holds only while mRenderEffect is the type createRenderEffect makes, so change both
// together. Without a render effect nothing is pushed, and an unknown name is ignored.
void KYChromaKeyEffect::applyAttribute(const std::string& name, KYZUVariant value) {
    auto* effect = static_cast<ChromaKeyEffect*>(mRenderEffect);
    if (!effect) return;
    if (name == "color") {
        effect->setKeyColor(toEngine(value.getColor()));
    } else if (name == "similarity") {
        // Fractions become thousandths: the default 0.15 reaches the render effect as 150.
        effect->setSimilarity(value.getFloat() * 1000.0f);
    } else if (name == "smoothness") {
        effect->setSmoothness(value.getFloat() * 1000.0f);
    } else if (name == "spill_reduce") {
        effect->setSpillReduce(value.getFloat() * 1000.0f);
    } else if (name == "edge_thin") {
        effect->setEdgeThin(static_cast<float>(value.getInt()));
    } else if (name == "edge_feather") {
        effect->setEdgeFeather(value.getInt());
    }
}

void KYChromaKeyEffect::loadDefaultAttributes() {
    mAttributes = {
        {"color", KYZUVariant(KYZUColor{0.0f, 1.0f, 0.0f, 1.0f})},
        {"similarity", KYZUVariant(0.15)},
        {"smoothness", KYZUVariant(0.07)},
        {"spill_reduce", KYZUVariant(0.3)},
        {"edge_thin", KYZUVariant(0)},
        {"edge_feather", KYZUVariant(0)},
    };
}

}  // namespace KYEdit
