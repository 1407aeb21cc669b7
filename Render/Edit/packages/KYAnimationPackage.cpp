/*
 * Passes the animation resource type to the base, whose isOfItsKind then decides validity.
 */
#include "Render/Edit/packages/KYAnimationPackage.h"

namespace KYEdit {

KYAnimationPackage::KYAnimationPackage(const std::string& folder)
    : KYConfigBasedPackage(KYZUResourceTypeAnimation, folder) {}

bool KYAnimationPackage::isValid() const {
    return isOfItsKind();
}

}  // namespace KYEdit
