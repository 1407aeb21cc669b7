/*
 * Maps named attribute values onto a MultipleColorKeyEffect, the render effect made by
 * createRenderEffect. The constructors differ only in where the values come from: the defaults,
 * another effect or a JSON object. applyAttribute then splits the colour text and scales the
 * numbers to what the render effect takes.
 */
#include "Render/Edit/effects/KYMultipleColorKeyEffect.h"

#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "Render/Core/Color.h"
#include "Render/Edit/tracks/KYRenderTrackImpl.h"
#include "Render/Effects/MultipleColorKeyEffect.h"

namespace KYEdit {

using namespace KYVideoEngine::Core;

namespace {

// Every piece between ";" becomes a colour, empty ones included (a text
// ending in ";" gives a last, white key): the host's colour lists keep
// their slots.
std::vector<Color> keyColors(const std::string& text) {
    // With "#00FF00;#0000FF" the first ";" is found at 7, so characters 0 to 6 make the first
    // colour and the search goes on from 8.
    std::vector<Color> colors;
    size_t at = 0;
    for (size_t next = text.find(';'); next != std::string::npos; next = text.find(';', at)) {
        colors.emplace_back(text.substr(at, next - at));
        at = next + 1;
    }
    // The piece after the last ";", or the whole text when there is none, so the list has at least
    // one colour. After a closing ";" the start equals the text's length, which substr accepts.
    colors.emplace_back(text.substr(at));
    return colors;
}

}  // namespace

KYMultipleColorKeyEffect::KYMultipleColorKeyEffect(KYRenderTrackImpl* track)
    : KYGenericEffectImpl(track, kMultipleColorKey) {
    // Called from this constructor because virtual calls made while the base is being constructed
    // do not reach this class's overrides.
    resetAttributes();
}

KYMultipleColorKeyEffect::KYMultipleColorKeyEffect(KYRenderTrackImpl* track,
                                                   const KYMultipleColorKeyEffect& source)
    : KYZUBaseEffect(), KYGenericEffectImpl(track, source) {
    copyAttributesFrom(source);
}

KYMultipleColorKeyEffect::KYMultipleColorKeyEffect(KYRenderTrackImpl* track,
                                                   const rapidjson::Value& effectObject)
    : KYGenericEffectImpl(track, kMultipleColorKey) {
    readAttributes(effectObject);
}

KYMultipleColorKeyEffect::~KYMultipleColorKeyEffect() = default;

RenderEffect* KYMultipleColorKeyEffect::createRenderEffect(KYRenderTrackImpl* track) {
    return new MultipleColorKeyEffect(track);
}

void KYMultipleColorKeyEffect::applyAttribute(const std::string& name, KYZUVariant value) {
    // The cast relies on createRenderEffect making this type and no other.
    auto* effect = static_cast<MultipleColorKeyEffect*>(mRenderEffect);
    if (!effect) return;
    if (name == "colors_str") {
        if (value.isString()) effect->setKeyColors(keyColors(value.getString()));
    } else if (name == "similarity") {
        // The three band values are scaled by 1000: the default similarity of 0.01 arrives as 10.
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

void KYMultipleColorKeyEffect::loadDefaultAttributes() {
    mAttributes = {
        {"colors_str", KYZUVariant("#00FF00")}, {"similarity", KYZUVariant(0.01f)},
        {"smoothness", KYZUVariant(0.0f)},      {"spill_reduce", KYZUVariant(0.0f)},
        {"edge_thin", KYZUVariant(0)},          {"edge_feather", KYZUVariant(0)},
    };
}

}  // namespace KYEdit
