#pragma once

#include "Render/Edit/KYEditExport.h"
#include "Render/Edit/KYZUBaseEffect.h"
#include "Render/Edit/KYZUErrorCode.h"

namespace KYEdit {

class KYZUResource;

// A video effect of a media or sticker track: a template that processes its picture.
class KYEDIT_EXPORT KYZUVideoEffect : public virtual KYZUBaseEffect {
public:
    KYZUVideoEffect() = default;
    // The interface carries no data: copies copy nothing.
    KYZUVideoEffect(const KYZUVideoEffect&) : KYZUBaseEffect() {}
    KYZUVideoEffect(KYZUVideoEffect&&) : KYZUBaseEffect() {}
    ~KYZUVideoEffect() override = default;

    // Loads the package; -201 for an invalid resource, -202 for one of
    // another kind.
    virtual bool setResource(const KYZUResource& package, KYZU_ERROR_CODE* error) = 0;
    // Null without a package.
    virtual const KYZUResource* resource() = 0;
};

}  // namespace KYEdit
