/*
 * Keeps a matte's path and type as named attributes and forwards them to a render effect. The
 * constructors fill the attributes from defaults, another effect or JSON, and applyAttribute
 * passes one value at a time to the render effect that createRenderEffect supplies.
 */
#include "Render/Edit/effects/KYTrackMatteEffect.h"

#include <rapidjson/document.h>

#include <string>

#include "Render/Edit/tracks/KYRenderTrackImpl.h"
#include "Render/Effects/TrackMatteEffect.h"

namespace KYEdit {

using namespace KYVideoEngine::Core;

KYTrackMatteEffect::KYTrackMatteEffect(KYRenderTrackImpl* track) : KYGenericEffectImpl(track, kTrackMatte) {
    resetAttributes();
}

KYTrackMatteEffect::KYTrackMatteEffect(KYRenderTrackImpl* track, const KYTrackMatteEffect& source)
    : KYZUBaseEffect(), KYGenericEffectImpl(track, source) {
    copyAttributesFrom(source);
}

KYTrackMatteEffect::KYTrackMatteEffect(KYRenderTrackImpl* track, const rapidjson::Value& effectObject)
    : KYGenericEffectImpl(track, kTrackMatte) {
    readAttributes(effectObject);
}

KYTrackMatteEffect::~KYTrackMatteEffect() = default;

RenderEffect* KYTrackMatteEffect::createRenderEffect(KYRenderTrackImpl* track) {
    return new TrackMatteEffect(track);
}

void KYTrackMatteEffect::applyAttribute(const std::string& name, KYZUVariant value) {
    auto* effect = static_cast<TrackMatteEffect*>(mRenderEffect);
    // Without a render effect there is nothing to push to, so the call does nothing. Names other
    // than the two below are ignored as well.
    if (!effect) return;
    if (name == "path") {
        effect->setMattePath(value.getString());
    } else if (name == "type") {
        effect->setMatteType(value.getInt());
    }
}

void KYTrackMatteEffect::loadDefaultAttributes() {
    mAttributes = {{"path", KYZUVariant("")}, {"type", KYZUVariant(0)}};
}

}  // namespace KYEdit
