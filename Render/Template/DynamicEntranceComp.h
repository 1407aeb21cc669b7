#pragma once

#include <string>

#include "Render/Template/DynamicSegmentComp.h"

namespace KYVideoEngine::Core {

// The segment a dynamic template plays first (dynamic type 3); the timeline
// uses it as it is, never a copy of it.
class DynamicEntranceComp : public DynamicSegmentComp {
public:
    DynamicEntranceComp(RenderManager* owner, std::string name);
    DynamicEntranceComp(const DynamicEntranceComp& other);
    DynamicEntranceComp(const DynamicEntranceComp& other, KeyMap& keyMap);
    ~DynamicEntranceComp() override;
};

}  // namespace KYVideoEngine::Core
