#pragma once

#include <string>

#include "Render/Edit/packages/KYConfigBasedPackage.h"

namespace KYEdit {

// An animation package ("mod_type" 4): a motion template over a track's picture.
// Valid when its folder's config.json names that "mod_type".
class KYAnimationPackage : public KYConfigBasedPackage {
public:
    explicit KYAnimationPackage(const std::string& folder);

    bool isValid() const override;
};

}  // namespace KYEdit
