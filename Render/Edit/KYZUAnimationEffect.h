#pragma once

#include "Render/Edit/KYEditExport.h"
#include "Render/Edit/KYZUBaseEffect.h"
#include "Render/Edit/KYZUErrorCode.h"

namespace KYEdit {

class KYZUResource;

// An animation of a media or sticker track: a motion template over its picture.
class KYEDIT_EXPORT KYZUAnimationEffect : public virtual KYZUBaseEffect {
public:
    KYZUAnimationEffect() = default;
    // The interface carries no data: copies copy nothing.
    KYZUAnimationEffect(const KYZUAnimationEffect&) : KYZUBaseEffect() {}
    KYZUAnimationEffect(KYZUAnimationEffect&&) : KYZUBaseEffect() {}
    ~KYZUAnimationEffect() override = default;

    // Loads the package; -201 for an invalid resource, -202 for one of
    // another kind.
    virtual bool setResource(const KYZUResource& package, KYZU_ERROR_CODE* error) = 0;
    // Null without a package.
    virtual const KYZUResource* resource() = 0;
};

}  // namespace KYEdit
