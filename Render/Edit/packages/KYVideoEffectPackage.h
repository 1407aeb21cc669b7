#pragma once

#include <string>

#include "Render/Edit/packages/KYConfigBasedPackage.h"

namespace KYEdit {

// A video-effect package ("mod_type" 3): a template that processes a track's picture.
// Valid when its folder's config.json names that "mod_type".
class KYVideoEffectPackage : public KYConfigBasedPackage {
public:
    explicit KYVideoEffectPackage(const std::string& folder);

    bool isValid() const override;
};

}  // namespace KYEdit
