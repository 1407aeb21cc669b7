#pragma once

#include <string>

#include "Render/Graph/RenderComp.h"

namespace KYEdit {

// The main composition of a text bubble's template: its animation repeats
// for as long as the track shows it.
class ZuBubbleComp : public KYVideoEngine::Core::RenderComp {
public:
    // Registered in the owner's root under name.
    ZuBubbleComp(KYVideoEngine::Core::RenderComp* owner, std::string name);

    // The time wrapped into the composition's length.
    bool setCurrentTime(const KYVideoEngine::Core::TimeUnit& time) override;
};

}  // namespace KYEdit
