/*
 * Supplies a Gaussian blur to the generic effect base: it creates the engine effect and forwards
 * its one attribute, radius, which is 0 by default.
 */
#include "Render/Edit/KYGaussianBlurEffect.h"

#include <rapidjson/document.h>

#include <string>

#include "Render/Edit/KYRenderTrackImpl.h"
#include "Render/Effects/GaussianBlurEffect.h"

namespace KYEdit {

using namespace KYVideoEngine::Core;

KYGaussianBlurEffect::KYGaussianBlurEffect(KYRenderTrackImpl* track)
    : KYGenericEffectImpl(track, kGaussianBlur) {
    resetAttributes();
}

KYGaussianBlurEffect::KYGaussianBlurEffect(KYRenderTrackImpl* track, const KYGaussianBlurEffect& source)
    : KYZUBaseEffect(), KYGenericEffectImpl(track, source) {
    copyAttributesFrom(source);
}

KYGaussianBlurEffect::KYGaussianBlurEffect(KYRenderTrackImpl* track, const rapidjson::Value& effectObject)
    : KYGenericEffectImpl(track, kGaussianBlur) {
    readAttributes(effectObject);
}

KYGaussianBlurEffect::~KYGaussianBlurEffect() = default;

RenderEffect* KYGaussianBlurEffect::createRenderEffect(KYRenderTrackImpl* track) {
    return new GaussianBlurEffect(track);
}

void KYGaussianBlurEffect::applyAttribute(const std::string& name, KYZUVariant value) {
    // Names other than radius are ignored. The cast relies on createRenderEffect making a
    // GaussianBlurEffect, so a change of type there must be made here as well.
    if (name == "radius") static_cast<GaussianBlurEffect*>(renderEffect())->setRadius(value.getFloat());
}

void KYGaussianBlurEffect::loadDefaultAttributes() {
    mAttributes = {{"radius", KYZUVariant(0.0f)}};
}

}  // namespace KYEdit
