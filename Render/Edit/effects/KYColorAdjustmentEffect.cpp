/*
 * Adjusts a track's colours through one MultiColorAdjustEffect whose settings are driven by named
 * attributes. The kSettings table links each attribute name to its setting, and both the defaults
 * and applyAttribute walk it, so the two can't disagree about which names exist.
 */
#include "Render/Edit/effects/KYColorAdjustmentEffect.h"

#include <rapidjson/document.h>

#include <string>

#include "Render/Edit/tracks/KYRenderTrackImpl.h"
#include "Render/Effects/MultiColorAdjustEffect.h"

namespace KYEdit {

using namespace KYVideoEngine::Core;

namespace {

struct Setting {
    const char* name;
    MultiColorAdjustEffect::Settings bit;
};

// A new row is enough to add an attribute: it gets a default of 0 and is pushed under its name.
// The names are also the attribute keys, so renaming one stops values held under the old name from
// matching.
constexpr Setting kSettings[] = {
    {"brightness", MultiColorAdjustEffect::Brightness}, {"contrast", MultiColorAdjustEffect::Contrast},
    {"saturation", MultiColorAdjustEffect::Saturation}, {"sharpen", MultiColorAdjustEffect::Sharpen},
    {"highlight", MultiColorAdjustEffect::Highlight},   {"shadow", MultiColorAdjustEffect::Shadow},
    {"exposure", MultiColorAdjustEffect::Exposure},     {"hue", MultiColorAdjustEffect::Hue},
    {"cct", MultiColorAdjustEffect::Temperature},
};

}  // namespace

KYColorAdjustmentEffect::KYColorAdjustmentEffect(KYRenderTrackImpl* track)
    : KYGenericEffectImpl(track, kColorAdjustment) {
    resetAttributes();
}

KYColorAdjustmentEffect::KYColorAdjustmentEffect(KYRenderTrackImpl* track,
                                                 const KYColorAdjustmentEffect& source)
    : KYZUBaseEffect(), KYGenericEffectImpl(track, source) {
    copyAttributesFrom(source);
}

KYColorAdjustmentEffect::KYColorAdjustmentEffect(KYRenderTrackImpl* track,
                                                 const rapidjson::Value& effectObject)
    : KYGenericEffectImpl(track, kColorAdjustment) {
    readAttributes(effectObject);
}

KYColorAdjustmentEffect::~KYColorAdjustmentEffect() = default;

RenderEffect* KYColorAdjustmentEffect::createRenderEffect(KYRenderTrackImpl* track) {
    return new MultiColorAdjustEffect(track);
}

void KYColorAdjustmentEffect::applyAttribute(const std::string& name, KYZUVariant value) {
    auto* effect = static_cast<MultiColorAdjustEffect*>(mRenderEffect);
    if (!effect) return;
    // Names in the table are distinct, so at most one row matches; a name without a row changes
    // nothing.
    for (const Setting& setting : kSettings) {
        if (name == setting.name) effect->setSetting(setting.bit, value.getFloat());
    }
}

void KYColorAdjustmentEffect::loadDefaultAttributes() {
    // Cleared first because emplace leaves an existing key's value alone, and old values would
    // survive the reset.
    mAttributes.clear();
    for (const Setting& setting : kSettings) mAttributes.emplace(setting.name, KYZUVariant(0.0f));
}

}  // namespace KYEdit
