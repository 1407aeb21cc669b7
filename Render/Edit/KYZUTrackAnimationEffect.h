#pragma once

#include "Render/Edit/KYEditExport.h"
#include "Render/Edit/KYZUBaseEffect.h"
#include "Render/Edit/KYZUErrorCode.h"

namespace KYEdit {

class KYZUResource;

// A track animation: a motion of a whole visual track.
class KYEDIT_EXPORT KYZUTrackAnimationEffect : public virtual KYZUBaseEffect {
public:
    KYZUTrackAnimationEffect() = default;
    // The interface carries no data: copies copy nothing.
    KYZUTrackAnimationEffect(const KYZUTrackAnimationEffect&) : KYZUBaseEffect() {}
    KYZUTrackAnimationEffect(KYZUTrackAnimationEffect&&) : KYZUBaseEffect() {}
    ~KYZUTrackAnimationEffect() override = default;

    // Loads the package; -201 for an invalid resource, -202 for one of
    // another kind.
    virtual bool setResource(const KYZUResource& package, KYZU_ERROR_CODE* error) = 0;
    // Null without a package.
    virtual const KYZUResource* resource() = 0;
};

}  // namespace KYEdit
