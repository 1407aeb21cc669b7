/*
 * Probes a video-effect folder through the shared configuration reader and accepts only its own
 * kind.
 */
#include "Render/Edit/packages/KYVideoEffectPackage.h"

namespace KYEdit {

KYVideoEffectPackage::KYVideoEffectPackage(const std::string& folder)
    : KYConfigBasedPackage(KYZUResourceTypeVideoEffect, folder) {}

bool KYVideoEffectPackage::isValid() const {
    return isOfItsKind();
}

}  // namespace KYEdit
