/*
 * Fills the record straight from the caller's texture values, with no file to probe.
 */
#include "Render/Edit/packages/KYTexturePackage.h"

namespace KYEdit {

KYTexturePackage::KYTexturePackage(unsigned textureId, int width, int height, bool flip)
    : KYPackage(KYZUResourceTypeTexture) {
    KYZUResourceData& record = data();
    record.mTextureId = textureId;
    record.mWidth = width;
    record.mHeight = height;
    record.mFlip = flip;
    // The same length that awayMediaFile gives a still.
    record.mDuration = 3.0;
}

bool KYTexturePackage::isValid() const {
    return true;
}

}  // namespace KYEdit
