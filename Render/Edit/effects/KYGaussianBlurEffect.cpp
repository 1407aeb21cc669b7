/*
 * Supplies the blur kind of the generic effect: its single attribute "radius", the render effect
 * that draws it, and the step that carries the value across. Storage, queuing and JSON come from
 * the base class.
 */
#include "Render/Edit/effects/KYGaussianBlurEffect.h"

#include <rapidjson/document.h>

#include <string>

#include "Render/Edit/tracks/KYRenderTrackImpl.h"
#include "Render/Effects/GaussianBlurEffect.h"

namespace KYEdit {

using namespace KYVideoEngine::Core;

KYGaussianBlurEffect::KYGaussianBlurEffect(KYRenderTrackImpl* track)
    : KYGenericEffectImpl(track, kGaussianBlur) {
    // Called here and not in the base constructor, because it reaches loadDefaultAttributes, which
    // is pure virtual until this class is under construction.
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
    // The cast holds because createRenderEffect makes no other type. The base calls this with
    // mRenderEffectMutex held, so calling setAttribute from here would deadlock.
    auto* effect = static_cast<GaussianBlurEffect*>(mRenderEffect);
    if (effect && name == "radius") effect->setRadius(value.getFloat());
}

void KYGaussianBlurEffect::loadDefaultAttributes() {
    mAttributes = {{"radius", KYZUVariant(0.0f)}};
}

}  // namespace KYEdit
