/*
 * Probes a text-animation folder and builds its animator group from the same config.json.
 */
#include "Render/Edit/packages/KYTextAnimationPackage.h"

namespace KYEdit {

KYTextAnimationPackage::KYTextAnimationPackage(const std::string& folder)
    : KYConfigBasedPackage(KYZUResourceTypeTextAnimation, folder) {
    // The base's check decides about the group, while isValid below asks for the kind.
    if (KYConfigBasedPackage::isValid())
        mGroup = std::make_unique<KYEditTextAnimatorGroup>(folder + "/config.json");
}

KYTextAnimationPackage::~KYTextAnimationPackage() = default;

bool KYTextAnimationPackage::isValid() const {
    return isOfItsKind();
}

}  // namespace KYEdit
