#pragma once

#include <string>

#include "Render/Edit/packages/KYConfigBasedPackage.h"

namespace KYEdit {

// A transition package ("mod_type" 1): a template that blends two clips.
// Valid when its folder's config.json names that "mod_type".
class KYTransitionPackage : public KYConfigBasedPackage {
public:
    explicit KYTransitionPackage(const std::string& folder);

    bool isValid() const override;
};

}  // namespace KYEdit
