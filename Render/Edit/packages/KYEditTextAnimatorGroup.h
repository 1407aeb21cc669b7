#pragma once

#include <rapidjson/fwd.h>

#include <string>

#include "Render/text/animation/TextAnimatorGroup.h"

namespace KYEdit {

// The text-animation preset of a package: its config.json holds the
// animators under "text_anim" ("text_property"/"size" and "animator"), the
// description, frame rate and duration at the top.
class KYEditTextAnimatorGroup : public KYVideoEngine::Core::TextAnimatorGroup {
public:
    // Reads the file; the group is valid when it loads.
    explicit KYEditTextAnimatorGroup(const std::string& configPath);

    // False for a root that is not an object or without a non-empty
    // "text_anim"/"animator" array; the scalar members read before stay set.
    bool load(const rapidjson::Value& preset) override;
};

}  // namespace KYEdit
