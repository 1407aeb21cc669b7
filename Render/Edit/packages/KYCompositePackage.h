#pragma once

#include "Render/Edit/packages/KYPackage.h"

namespace KYEdit {

class KYCompositeImpl;

// A child composite of the project shown as material: its size, its length
// in seconds and its uuid as the composite id. The composite is not owned;
// the package is valid while it has one.
class KYCompositePackage : public KYPackage {
public:
    explicit KYCompositePackage(KYCompositeImpl* composite);

    bool isValid() const override;
    KYCompositeImpl* composite() const { return mComposite; }

private:
    KYCompositeImpl* mComposite;
};

}  // namespace KYEdit
