#pragma once

#include <string>

#include "Render/Edit/packages/KYConfigBasedPackage.h"

namespace KYEdit {

// A filter package ("mod_type" 2): a look laid over a track's picture.
// Valid when its folder's config.json names that "mod_type".
class KYFilterPackage : public KYConfigBasedPackage {
public:
    explicit KYFilterPackage(const std::string& folder);

    bool isValid() const override;
};

}  // namespace KYEdit
