#pragma once

#include <memory>
#include <string>

#include "Render/Edit/packages/KYConfigBasedPackage.h"
#include "Render/Edit/packages/KYEditTextAnimatorGroup.h"

namespace KYEdit {

// A text-animation package ("mod_type" 8): its config.json is also the
// animator preset. The package's validity is only its kind; a preset that
// fails to load leaves a valid package with an unloaded group.
class KYTextAnimationPackage : public KYConfigBasedPackage {
public:
    explicit KYTextAnimationPackage(const std::string& folder);
    ~KYTextAnimationPackage() override;

    bool isValid() const override;
    // Null when the configuration was not read.
    KYEditTextAnimatorGroup* animatorGroup() const { return mGroup.get(); }

private:
    std::unique_ptr<KYEditTextAnimatorGroup> mGroup;
};

}  // namespace KYEdit
