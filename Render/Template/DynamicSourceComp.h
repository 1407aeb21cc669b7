#pragma once

#include <cstdint>
#include <string>

#include "Render/Core/TimeUnit.h"
#include "Render/Template/DynamicComp.h"
#include "Render/Template/ZuReplaceableAssetInfo.h"

namespace KYVideoEngine::Core {

class RenderAVLayer;

// One media slot of a dynamic template (dynamic type 0): swaps a user's
// media file in and fits it to the composition in one of eight styles, and
// renders again only while its media changes over time.
class DynamicSourceComp : public DynamicComp {
public:
    DynamicSourceComp(RenderManager* owner, std::string name);
    DynamicSourceComp(RenderManager* owner, int width, int height, uint64_t frameCount, std::string name);
    DynamicSourceComp(const DynamicSourceComp& other);
    DynamicSourceComp(const DynamicSourceComp& other, KeyMap& keyMap);
    ~DynamicSourceComp() override;

    void load(const rapidjson::Value& value, Config* config) override;
    void render(GLTexture input, const TimeUnit& time) override;

    // Fill style 0 to 7.
    void setStyle(int32_t style) { mStyle = style; }
    int32_t style() const { return mStyle; }
    std::string mediaPath() const { return mMediaPath; }
    RenderAVLayer* mediaLayer();
    // Puts the media in and returns the layer that shows it, or null; a
    // default start becomes frame 0 at the composition's rate.
    RenderAVLayer* replaceFile(const ZuReplaceableAssetInfo& media, TimeUnit& start);

private:
    int32_t mStyle = 0;
    bool mCached = false;
    std::string mMediaPath;
    bool mAnimatedMedia = false;
};

}  // namespace KYVideoEngine::Core
