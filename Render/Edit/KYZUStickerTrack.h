#pragma once

#include "Render/Edit/KYEditExport.h"
#include "Render/Edit/KYZURenderTrack.h"

namespace KYEdit {

class KYZUResource;

// A track that plays a sticker: an animated template from a sticker package
// (resource type 5). It loops by default and lasts 3 s unless told
// otherwise; a new package replaces the shown template at the next frame.
class KYEDIT_EXPORT KYZUStickerTrack : public virtual KYZURenderTrack {
public:
    KYZUStickerTrack() = default;
    ~KYZUStickerTrack() override = default;

    // The package's resource; null without a package.
    virtual const KYZUResource* resource() = 0;
};

}  // namespace KYEdit
