#pragma once

#include <string>

#include "Render/Edit/packages/KYConfigBasedPackage.h"

namespace KYEdit {

// A text bubble package ("mod_type" 6): a template that frames a text track.
// Valid when its folder's config.json names that "mod_type".
class KYTextBubblePackage : public KYConfigBasedPackage {
public:
    explicit KYTextBubblePackage(const std::string& folder);

    bool isValid() const override;
};

}  // namespace KYEdit
