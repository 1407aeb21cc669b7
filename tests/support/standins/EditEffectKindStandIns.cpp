// The effect kinds of the edit interface as far as a track reaches them
// before the effect subsystem builds them: the tracks only recognise them
// (the copy operations check the kind of the effect they are handed), and
// the managers' stand-ins never make one. Their virtual members are defined
// here so that the kinds exist as types; none of them is ever called.
#include <rapidjson/document.h>

#include <string>

#include "Render/Edit/KYAnimationEffectImpl.h"
#include "Render/Edit/KYTextAnimationEffectImpl.h"
#include "Render/Edit/KYVideoEffectImpl.h"

namespace KYEdit {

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
