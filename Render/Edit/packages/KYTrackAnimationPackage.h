#pragma once

#include <string>

#include "Render/Edit/packages/KYConfigBasedPackage.h"

namespace KYEdit {

// A track-animation package ("mod_type" 5): a motion of a whole track. Its
// size is the config's "size" [w, h]; "trackanim"/"asset_size" [w, h] gives
// the size of the animated picture inside that frame (0 when absent).
class KYTrackAnimationPackage : public KYConfigBasedPackage {
public:
    explicit KYTrackAnimationPackage(const std::string& folder);

    bool isValid() const override;
    int assetWidth() const { return mAssetWidth; }
    int assetHeight() const { return mAssetHeight; }

private:
    int mAssetWidth = 0;
    int mAssetHeight = 0;
};

}  // namespace KYEdit
