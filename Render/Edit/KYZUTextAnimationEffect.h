#pragma once

#include "Render/Edit/KYEditExport.h"
#include "Render/Edit/KYZUBaseEffect.h"
#include "Render/Edit/KYZUErrorCode.h"

namespace KYEdit {

class KYZUResource;

// A text animation: per-character motion of a text track.
class KYEDIT_EXPORT KYZUTextAnimationEffect : public virtual KYZUBaseEffect {
public:
    KYZUTextAnimationEffect() = default;
    // The interface carries no data: copies copy nothing.
    KYZUTextAnimationEffect(const KYZUTextAnimationEffect&) : KYZUBaseEffect() {}
    KYZUTextAnimationEffect(KYZUTextAnimationEffect&&) : KYZUBaseEffect() {}
    ~KYZUTextAnimationEffect() override = default;

    // Loads the package; -201 for an invalid resource, -202 for one of
    // another kind.
    virtual bool setResource(const KYZUResource& package, KYZU_ERROR_CODE* error) = 0;
    // Null without a package.
    virtual const KYZUResource* resource() = 0;
};

}  // namespace KYEdit
