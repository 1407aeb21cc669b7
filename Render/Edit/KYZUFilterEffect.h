#pragma once

#include "Render/Edit/KYEditExport.h"
#include "Render/Edit/KYZUBaseEffect.h"
#include "Render/Edit/KYZUErrorCode.h"

namespace KYEdit {

class KYZUResource;

// A filter on a media or sticker track: a look laid over its picture with a strength.
class KYEDIT_EXPORT KYZUFilterEffect : public virtual KYZUBaseEffect {
public:
    KYZUFilterEffect() = default;
    // The interface carries no data: copies copy nothing.
    KYZUFilterEffect(const KYZUFilterEffect&) : KYZUBaseEffect() {}
    KYZUFilterEffect(KYZUFilterEffect&&) : KYZUBaseEffect() {}
    ~KYZUFilterEffect() override = default;

    // The strength, always within 0 to 1; values outside are clamped.
    virtual float alpha() = 0;
    virtual void setAlpha(float alpha) = 0;
    // Loads the package; -201 for an invalid resource, -202 for one of
    // another kind.
    virtual bool setResource(const KYZUResource& package, KYZU_ERROR_CODE* error) = 0;
    // Null without a package.
    virtual const KYZUResource* resource() = 0;
};

}  // namespace KYEdit
