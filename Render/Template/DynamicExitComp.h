#pragma once

#include <string>

#include "Render/Template/DynamicSegmentComp.h"

namespace KYVideoEngine::Core {

// The segment a dynamic template plays last (dynamic type 4); the timeline
// uses it as it is, never a copy of it.
class DynamicExitComp : public DynamicSegmentComp {
public:
    DynamicExitComp(RenderManager* owner, std::string name);
    DynamicExitComp(const DynamicExitComp& other);
    DynamicExitComp(const DynamicExitComp& other, KeyMap& keyMap);
    ~DynamicExitComp() override;
};

}  // namespace KYVideoEngine::Core
