// The effect kinds of the edit interface as far as a track reaches them
// before the effect subsystem builds them: the tracks only recognise them
// (the copy operations check the kind of the effect they are handed), and
// the managers' stand-ins never make one. Their virtual members are defined
// here so that the kinds exist as types; none of them is ever called.
#include <rapidjson/document.h>

#include <string>

#include "Render/Edit/KYTrackAnimationEffectImpl.h"

namespace KYEdit {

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

}  // namespace KYEdit
