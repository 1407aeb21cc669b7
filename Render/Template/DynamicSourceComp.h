#pragma once

#include <cstdint>
#include <string>

#include "Render/Core/TimeUnit.h"
#include "Render/Media/ZuReplaceableAssetInfo.h"
#include "Render/Template/DynamicComp.h"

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
    // The output of the last render is still current (still media).
    bool isCached() const { return mCached; }
    bool hasAnimatedMedia() const { return mAnimatedMedia; }

private:
    // The "_dynamic_img_" layer, else the first one; for style 7 the
    // content layer of the first solid layer's picture frame.
    RenderAVLayer* findFitLayer();
    RenderAVLayer* contentLayerOfFrame();
    // The first layer that is not the blurred copy made here.
    RenderLayer* firstTemplateLayer() const;
    // Points the layer's source at the media (a new file source when it
    // shows no file); false when the layer has none afterwards.
    bool putMedia(RenderAVLayer* layer, const ZuReplaceableAssetInfo& media);
    void takeAnimation(RenderAVLayer* layer);
    void fit(RenderAVLayer* layer);
    void removeBlurredBackground();

    int32_t mStyle = 0;
    bool mCached = false;
    std::string mMediaPath;
    bool mAnimatedMedia = false;
    // The uuid of the blurred copy beneath the media layer; copies of the
    // composition keep it, as their layers keep their uuids.
    std::string mBlurLayerUuid;
};

}  // namespace KYVideoEngine::Core
