/*
 * Smooths and tints skin on a track through a FaceTouch render effect driven by named attributes.
 * One table holds each attribute's name, starting value and setter, and serves both
 * loadDefaultAttributes and applyAttribute.
 */
#include "Render/Edit/effects/KYFaceBeautyEffect.h"

#include <rapidjson/document.h>

#include <string>

#include "Render/Edit/tracks/KYRenderTrackImpl.h"
#include "Render/Effects/FaceTouch.h"

namespace KYEdit {

using namespace KYVideoEngine::Core;

namespace {

// The setter is a pointer to a FaceTouch member function taking a float, so a setting with another
// parameter type doesn't fit this table.
struct Setting {
    const char* name;
    float initial;
    void (FaceTouch::*set)(float);
};

// Unlike a neutral effect, a new one already works: blur, skin_range, whiten and skin_hue start
// above 0.
constexpr Setting kSettings[] = {
    {"blur", 3.0f, &FaceTouch::setBlur},       {"skin_range", 10.0f, &FaceTouch::setSkinRange},
    {"whiten", 30.0f, &FaceTouch::setWhiten},  {"redden", 0.0f, &FaceTouch::setRedden},
    {"pinking", 0.0f, &FaceTouch::setPinking}, {"skin_hue", 0.05f, &FaceTouch::setSkinHue},
};

}  // namespace

KYFaceBeautyEffect::KYFaceBeautyEffect(KYRenderTrackImpl* track) : KYGenericEffectImpl(track, kFaceBeauty) {
    resetAttributes();
}

KYFaceBeautyEffect::KYFaceBeautyEffect(KYRenderTrackImpl* track, const KYFaceBeautyEffect& source)
    : KYZUBaseEffect(), KYGenericEffectImpl(track, source) {
    copyAttributesFrom(source);
}

KYFaceBeautyEffect::KYFaceBeautyEffect(KYRenderTrackImpl* track, const rapidjson::Value& effectObject)
    : KYGenericEffectImpl(track, kFaceBeauty) {
    readAttributes(effectObject);
}

KYFaceBeautyEffect::~KYFaceBeautyEffect() = default;

RenderEffect* KYFaceBeautyEffect::createRenderEffect(KYRenderTrackImpl* track) {
    return new FaceTouch(track);
}

void KYFaceBeautyEffect::applyAttribute(const std::string& name, KYZUVariant value) {
    auto* effect = static_cast<FaceTouch*>(mRenderEffect);
    if (!effect) return;
    for (const Setting& setting : kSettings) {
        // Calls the row's setter on the render effect; values go through unscaled, so whiten's
        // default arrives as 30.
        if (name == setting.name) (effect->*setting.set)(value.getFloat());
    }
}

void KYFaceBeautyEffect::loadDefaultAttributes() {
    // Emptied before filling, since emplace would keep the value of a key already present.
    mAttributes.clear();
    for (const Setting& setting : kSettings) mAttributes.emplace(setting.name, KYZUVariant(setting.initial));
}

}  // namespace KYEdit
