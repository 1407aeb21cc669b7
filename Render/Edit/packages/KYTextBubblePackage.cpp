/*
 * Probes a text bubble folder through the shared configuration reader and accepts only its own
 * kind.
 */
#include "Render/Edit/packages/KYTextBubblePackage.h"

namespace KYEdit {

KYTextBubblePackage::KYTextBubblePackage(const std::string& folder)
    : KYConfigBasedPackage(KYZUResourceTypeTextBubble, folder) {}

bool KYTextBubblePackage::isValid() const {
    return isOfItsKind();
}

}  // namespace KYEdit
