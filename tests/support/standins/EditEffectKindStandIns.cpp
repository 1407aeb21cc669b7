// The effect kinds of the edit interface as far as a track reaches them
// before the effect subsystem builds them: the tracks only recognise them
// (the copy operations check the kind of the effect they are handed), and
// the managers' stand-ins never make one. Their virtual members are defined
// here so that the kinds exist as types; none of them is ever called.
#include <rapidjson/document.h>

#include <map>
#include <string>

#include "Render/Edit/KYAnimationEffectImpl.h"
#include "Render/Edit/KYFilterEffectImpl.h"
#include "Render/Edit/KYGenericEffectImpl.h"
#include "Render/Edit/KYTextAnimationEffectImpl.h"
#include "Render/Edit/KYTrackAnimationEffectImpl.h"
#include "Render/Edit/KYVideoEffectImpl.h"

namespace KYEdit {

// ---- filter ----

KYFilterEffectImpl::~KYFilterEffectImpl() = default;
float KYFilterEffectImpl::alpha() {
    return 0.0f;
}
void KYFilterEffectImpl::setAlpha(float /*alpha*/) {}
bool KYFilterEffectImpl::setResource(const KYZUResource& /*package*/, KYZU_ERROR_CODE* /*error*/) {
    return false;
}
const KYZUResource* KYFilterEffectImpl::resource() {
    return nullptr;
}
KYPackage* KYFilterEffectImpl::package() {
    return nullptr;
}
void KYFilterEffectImpl::fromJson(const rapidjson::Value& /*effectObject*/) {}
void KYFilterEffectImpl::toJson(KYJsonWriter& /*writer*/) {}
bool KYFilterEffectImpl::containsTime(const double& /*t*/) {
    return false;
}

// ---- animation ----

KYAnimationEffectImpl::~KYAnimationEffectImpl() = default;
bool KYAnimationEffectImpl::setResource(const KYZUResource& /*package*/, KYZU_ERROR_CODE* /*error*/) {
    return false;
}
const KYZUResource* KYAnimationEffectImpl::resource() {
    return nullptr;
}
KYPackage* KYAnimationEffectImpl::package() {
    return nullptr;
}
void KYAnimationEffectImpl::fromJson(const rapidjson::Value& /*effectObject*/) {}
void KYAnimationEffectImpl::toJson(KYJsonWriter& /*writer*/) {}

// ---- video effect ----

KYVideoEffectImpl::~KYVideoEffectImpl() = default;
bool KYVideoEffectImpl::setResource(const KYZUResource& /*package*/, KYZU_ERROR_CODE* /*error*/) {
    return false;
}
const KYZUResource* KYVideoEffectImpl::resource() {
    return nullptr;
}
KYPackage* KYVideoEffectImpl::package() {
    return nullptr;
}
void KYVideoEffectImpl::fromJson(const rapidjson::Value& /*effectObject*/) {}
void KYVideoEffectImpl::toJson(KYJsonWriter& /*writer*/) {}

// ---- generic effect ----

KYGenericEffectImpl::~KYGenericEffectImpl() = default;
int KYGenericEffectImpl::genericType() {
    return mGenericType;
}
void KYGenericEffectImpl::resetAttributes() {}
bool KYGenericEffectImpl::setAttribute(const std::string& /*name*/, KYZUVariant /*value*/) {
    return false;
}
bool KYGenericEffectImpl::setFloatAttribute(const std::string& /*name*/, float /*value*/) {
    return false;
}
bool KYGenericEffectImpl::setColorAttribute(const std::string& /*name*/, std::string /*colour*/) {
    return false;
}
bool KYGenericEffectImpl::attribute(const std::string& /*name*/, KYZUVariant& /*out*/) {
    return false;
}
const std::map<std::string, KYZUVariant>& KYGenericEffectImpl::attributes() {
    return mAttributes;
}
bool KYGenericEffectImpl::isValid() {
    return false;
}
void KYGenericEffectImpl::fromJson(const rapidjson::Value& /*effectObject*/) {}
void KYGenericEffectImpl::toJson(KYJsonWriter& /*writer*/) {}
KYPackage* KYGenericEffectImpl::package() {
    return nullptr;
}

// ---- track animation ----

KYTrackAnimationEffectImpl::~KYTrackAnimationEffectImpl() = default;
bool KYTrackAnimationEffectImpl::setResource(const KYZUResource& /*package*/, KYZU_ERROR_CODE* /*error*/) {
    return false;
}
const KYZUResource* KYTrackAnimationEffectImpl::resource() {
    return nullptr;
}
KYPackage* KYTrackAnimationEffectImpl::package() {
    return nullptr;
}
void KYTrackAnimationEffectImpl::fromJson(const rapidjson::Value& /*effectObject*/) {}
void KYTrackAnimationEffectImpl::toJson(KYJsonWriter& /*writer*/) {}

// ---- text animation ----

KYTextAnimationEffectImpl::~KYTextAnimationEffectImpl() = default;
bool KYTextAnimationEffectImpl::setResource(const KYZUResource& /*package*/, KYZU_ERROR_CODE* /*error*/) {
    return false;
}
const KYZUResource* KYTextAnimationEffectImpl::resource() {
    return nullptr;
}
KYPackage* KYTextAnimationEffectImpl::package() {
    return nullptr;
}
void KYTextAnimationEffectImpl::refresh() {}
void KYTextAnimationEffectImpl::fromJson(const rapidjson::Value& /*effectObject*/) {}
void KYTextAnimationEffectImpl::toJson(KYJsonWriter& /*writer*/) {}

}  // namespace KYEdit
