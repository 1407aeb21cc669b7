/*
 * Reads the composite's size, length and uuid once, at construction; with a null composite the
 * record stays as the base made it and the package is invalid.
 */
#include "Render/Edit/packages/KYCompositePackage.h"

#include "Render/Edit/project/KYCompositeImpl.h"

namespace KYEdit {

KYCompositePackage::KYCompositePackage(KYCompositeImpl* composite)
    : KYPackage(KYZUResourceTypeComposite), mComposite(composite) {
    if (!composite) return;
    KYZUResourceData& record = data();
    record.mWidth = composite->width();
    record.mHeight = composite->height();
    record.mDuration = composite->duration();
    record.mCompositeId = composite->uuid();
}

bool KYCompositePackage::isValid() const {
    return mComposite != nullptr;
}

}  // namespace KYEdit
