/*
 * Probes a sticker folder through the shared configuration reader and accepts only its own kind.
 */
#include "Render/Edit/packages/KYStickerPackage.h"

namespace KYEdit {

KYStickerPackage::KYStickerPackage(const std::string& folder)
    : KYConfigBasedPackage(KYZUResourceTypeSticker, folder) {}

bool KYStickerPackage::isValid() const {
    return isOfItsKind();
}

}  // namespace KYEdit
