#pragma once

#include <string>

#include "Render/Edit/packages/KYConfigBasedPackage.h"

namespace KYEdit {

// A sticker package ("mod_type" 66): a template shown as a track of its own.
// Valid when its folder's config.json names that "mod_type".
class KYStickerPackage : public KYConfigBasedPackage {
public:
    explicit KYStickerPackage(const std::string& folder);

    bool isValid() const override;
};

}  // namespace KYEdit
