/*
 * Passes construction, copying and loading on to RenderComp and adds three values that describe a
 * template part: its dynamic type, offset and style.
 */
#include "Render/Template/DynamicComp.h"

#include <utility>

#include "Render/Graph/RenderManager.h"

namespace KYVideoEngine::Core {

DynamicComp::DynamicComp(RenderManager* owner, std::string name, int32_t dynamicType)
    : RenderComp(owner, std::move(name)), mDynamicType(dynamicType) {}

DynamicComp::DynamicComp(RenderManager* owner, int width, int height, uint64_t frameCount, std::string name,
                         int32_t dynamicType)
    : RenderComp(owner, width, height, frameCount, std::move(name)), mDynamicType(dynamicType) {}

// Both copy constructors carry the three values over, so a copied part keeps its type and
// placement.
DynamicComp::DynamicComp(const DynamicComp& other)
    : RenderComp(other),
      mOffset(other.mOffset),
      mDynamicStyle(other.mDynamicStyle),
      mDynamicType(other.mDynamicType) {}

DynamicComp::DynamicComp(const DynamicComp& other, KeyMap& keyMap)
    : RenderComp(other, keyMap),
      mOffset(other.mOffset),
      mDynamicStyle(other.mDynamicStyle),
      mDynamicType(other.mDynamicType) {}

DynamicComp::~DynamicComp() = default;

// Reads nothing beyond the base; offset and style stay 0 until their setters are called.
void DynamicComp::load(const rapidjson::Value& value, Config* config) {
    RenderComp::load(value, config);
}

bool DynamicComp::isDynamic() const {
    return true;
}

}  // namespace KYVideoEngine::Core
