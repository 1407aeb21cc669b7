#pragma once

#include <cstdint>
#include <string>

#include "Render/Graph/RenderComp.h"

namespace KYVideoEngine::Core {

class RenderManager;

// A part of a dynamic template: a composition that records which part it is
// (its dynamic type), the start offset and the placement style it was given.
class DynamicComp : public RenderComp {
public:
    static constexpr int32_t kTypeSource = 0;
    static constexpr int32_t kTypeBackground = 1;
    static constexpr int32_t kTypeForeground = 2;
    static constexpr int32_t kTypeEntrance = 3;
    static constexpr int32_t kTypeExit = 4;
    static constexpr int32_t kTypeSegment = 5;

    // Registered with the owner, as RenderComp's registered kinds are.
    DynamicComp(RenderManager* owner, std::string name, int32_t dynamicType);
    DynamicComp(RenderManager* owner, int width, int height, uint64_t frameCount, std::string name,
                int32_t dynamicType);
    DynamicComp(const DynamicComp& other);
    DynamicComp(const DynamicComp& other, KeyMap& keyMap);
    ~DynamicComp() override;

    void load(const rapidjson::Value& value, Config* config) override;
    bool isDynamic() const override;

    void setOffset(int32_t offset) { mOffset = offset; }
    int32_t offset() const { return mOffset; }
    void setDynamicStyle(int32_t style) { mDynamicStyle = style; }
    int32_t dynamicStyle() const { return mDynamicStyle; }
    int32_t dynamicType() const { return mDynamicType; }

private:
    int32_t mOffset = 0;
    int32_t mDynamicStyle = 0;
    int32_t mDynamicType;
};

}  // namespace KYVideoEngine::Core
