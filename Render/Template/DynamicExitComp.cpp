/*
 * Builds a segment tagged kTypeExit through the protected DynamicSegmentComp constructor; filling
 * and searching the media slots is inherited unchanged, as is recollecting them on copy.
 */
#include "Render/Template/DynamicExitComp.h"

#include <utility>

#include "Render/Graph/RenderManager.h"

namespace KYVideoEngine::Core {

DynamicExitComp::DynamicExitComp(RenderManager* owner, std::string name)
    : DynamicSegmentComp(owner, std::move(name), kTypeExit) {}

DynamicExitComp::DynamicExitComp(const DynamicExitComp& other) : DynamicSegmentComp(other) {}

DynamicExitComp::DynamicExitComp(const DynamicExitComp& other, KeyMap& keyMap)
    : DynamicSegmentComp(other, keyMap) {}

DynamicExitComp::~DynamicExitComp() = default;

}  // namespace KYVideoEngine::Core
