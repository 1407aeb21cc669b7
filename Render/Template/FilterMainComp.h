#pragma once

#include <string>

#include "Render/Graph/RenderComp.h"

namespace KYVideoEngine::Core {

// The main composition of a filter template: it loops for as long as the
// root plays instead of stopping at its last frame.
class FilterMainComp : public RenderComp {
public:
    FilterMainComp(RenderComp* owner, std::string name);

    // The time wrapped into the composition's duration (0 within 1e-6 of
    // either end), at the composition's rate; always true.
    bool setCurrentTime(const TimeUnit& time) override;
};

}  // namespace KYVideoEngine::Core
