/*
 * Probes a transition folder through the shared configuration reader and accepts only its own
 * kind.
 */
#include "Render/Edit/packages/KYTransitionPackage.h"

namespace KYEdit {

KYTransitionPackage::KYTransitionPackage(const std::string& folder)
    : KYConfigBasedPackage(KYZUResourceTypeTransition, folder) {}

bool KYTransitionPackage::isValid() const {
    return isOfItsKind();
}

}  // namespace KYEdit
