// Template members that the render root calls before the template subsystem
// builds them: the dynamic composition kinds it clones by kind. The dynamic
// kinds behave as plain compositions here.
#include "Render/Graph/RenderManager.h"
#include "Render/Template/DynamicComp.h"
#include "Render/Template/DynamicSegmentComp.h"
#include "Render/Template/DynamicSourceComp.h"

namespace KYVideoEngine::Core {

// Builds and copies the two dynamic kinds on top of a plain composition. Each constructor hands
// owner, name and size down the chain to RenderComp, while the derived class chooses the type
// number that DynamicComp keeps. Loading, setup and rendering go straight to the base class. The
// segment kind also keeps lists of source comps and layers, which its copy constructors collect
// anew.
DynamicComp::DynamicComp(RenderManager* owner, std::string name, int32_t dynamicType)
    : RenderComp(owner, std::move(name)), mDynamicType(dynamicType) {}

DynamicComp::DynamicComp(RenderManager* owner, int width, int height, uint64_t frameCount, std::string name,
                         int32_t dynamicType)
    : RenderComp(owner, width, height, frameCount, std::move(name)), mDynamicType(dynamicType) {}

DynamicComp::DynamicComp(const DynamicComp& other)
    : RenderComp(other),
      mOffset(other.mOffset),
      mDynamicStyle(other.mDynamicStyle),
      mDynamicType(other.mDynamicType) {}

// The key map is only passed down to RenderComp; the three fields of this class are copied just as
// in the plain copy.
DynamicComp::DynamicComp(const DynamicComp& other, KeyMap& keyMap)
    : RenderComp(other, keyMap),
      mOffset(other.mOffset),
      mDynamicStyle(other.mDynamicStyle),
      mDynamicType(other.mDynamicType) {}

DynamicComp::~DynamicComp() = default;

void DynamicComp::load(const rapidjson::Value& value, Config* config) {
    RenderComp::load(value, config);
}

bool DynamicComp::isDynamic() const {
    return true;
}

DynamicSourceComp::DynamicSourceComp(RenderManager* owner, std::string name)
    : DynamicComp(owner, std::move(name), kTypeSource) {}

DynamicSourceComp::DynamicSourceComp(RenderManager* owner, int width, int height, uint64_t frameCount,
                                     std::string name)
    : DynamicComp(owner, width, height, frameCount, std::move(name), kTypeSource) {}

DynamicSourceComp::DynamicSourceComp(const DynamicSourceComp& other)
    : DynamicComp(other), mStyle(other.mStyle), mAnimatedMedia(other.mAnimatedMedia) {}

DynamicSourceComp::DynamicSourceComp(const DynamicSourceComp& other, KeyMap& keyMap)
    : DynamicComp(other, keyMap), mStyle(other.mStyle), mAnimatedMedia(other.mAnimatedMedia) {}

DynamicSourceComp::~DynamicSourceComp() = default;

void DynamicSourceComp::load(const rapidjson::Value& value, Config* config) {
    DynamicComp::load(value, config);
}

void DynamicSourceComp::render(GLTexture input, const TimeUnit& time) {
    DynamicComp::render(input, time);
}

DynamicSegmentComp::DynamicSegmentComp(RenderManager* owner, std::string name)
    : DynamicComp(owner, std::move(name), kTypeSegment) {}

// Lets the caller choose the type number, where the shorter constructor fixes it to kTypeSegment.
DynamicSegmentComp::DynamicSegmentComp(RenderManager* owner, std::string name, int32_t dynamicType)
    : DynamicComp(owner, std::move(name), dynamicType) {}

DynamicSegmentComp::DynamicSegmentComp(const DynamicSegmentComp& other) : DynamicComp(other) {
    // Runs in the body, once the base part has been copied, so the lists are collected from this
    // comp and not taken over from the other one, whose entries belong to the original.
    collectSources();
}

DynamicSegmentComp::DynamicSegmentComp(const DynamicSegmentComp& other, KeyMap& keyMap)
    : DynamicComp(other, keyMap) {
    collectSources();
}

DynamicSegmentComp::~DynamicSegmentComp() = default;

void DynamicSegmentComp::setup() {
    DynamicComp::setup();
}

void DynamicSegmentComp::load(const rapidjson::Value& value, Config* config) {
    DynamicComp::load(value, config);
}

void DynamicSegmentComp::collectSources() {
    // Both lists are emptied first because one call fills them together; entries left from an
    // earlier pass would otherwise stay beside the new ones.
    mSourceComps.clear();
    mLayers.clear();
    collectDynamicSourceComps(mSourceComps, mLayers);
}

}  // namespace KYVideoEngine::Core
