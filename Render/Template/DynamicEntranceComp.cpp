/*
 * Builds a segment tagged kTypeEntrance; slot handling is inherited, and both copy constructors go
 * through DynamicSegmentComp, which collects the copy's own media slots again.
 */
#include "Render/Template/DynamicEntranceComp.h"

#include <utility>

#include "Render/Graph/RenderManager.h"

namespace KYVideoEngine::Core {

DynamicEntranceComp::DynamicEntranceComp(RenderManager* owner, std::string name)
    : DynamicSegmentComp(owner, std::move(name), kTypeEntrance) {}

DynamicEntranceComp::DynamicEntranceComp(const DynamicEntranceComp& other) : DynamicSegmentComp(other) {}

DynamicEntranceComp::DynamicEntranceComp(const DynamicEntranceComp& other, KeyMap& keyMap)
    : DynamicSegmentComp(other, keyMap) {}

DynamicEntranceComp::~DynamicEntranceComp() = default;

}  // namespace KYVideoEngine::Core
