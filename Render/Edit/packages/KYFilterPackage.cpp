/*
 * Passes the filter resource type to the base, whose isOfItsKind then decides validity.
 */
#include "Render/Edit/packages/KYFilterPackage.h"

namespace KYEdit {

KYFilterPackage::KYFilterPackage(const std::string& folder)
    : KYConfigBasedPackage(KYZUResourceTypeFilter, folder) {}

bool KYFilterPackage::isValid() const {
    return isOfItsKind();
}

}  // namespace KYEdit
