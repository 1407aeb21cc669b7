#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "Render/Media/ZuReplaceableAssetInfo.h"
#include "Render/Template/DynamicComp.h"

namespace KYVideoEngine::Core {

class DynamicSourceComp;
class RenderAVLayer;

// A segment of a dynamic template (dynamic type 5): knows the media slots
// (source compositions) its layers show, in the order they first appear,
// and fills them in order.
class DynamicSegmentComp : public DynamicComp {
public:
    DynamicSegmentComp(RenderManager* owner, std::string name);
    // Copies, then collects the slots.
    DynamicSegmentComp(const DynamicSegmentComp& other);
    DynamicSegmentComp(const DynamicSegmentComp& other, KeyMap& keyMap);
    ~DynamicSegmentComp() override;

    void setup() override;
    void load(const rapidjson::Value& value, Config* config) override;

    void collectSources();
    std::vector<DynamicSourceComp*> sourceComps() const { return mSourceComps; }
    size_t sourceCount() const { return mSourceComps.size(); }
    // Nothing when fewer media than slots are given.
    void replaceAll(const std::vector<ZuReplaceableAssetInfo>& media, std::vector<RenderAVLayer*>* out);
    DynamicSourceComp* findSourceCompByPath(const std::string& path) const;
    void findSourceCompsByPath(const std::string& path, std::vector<DynamicSourceComp*>& out) const;
    RenderAVLayer* sourceLayerByPath(const std::string& path) const;
    void collectUserLayersByPath(const std::string& path, std::vector<RenderLayer*>& out) const;

protected:
    // For the entrance and exit kinds.
    DynamicSegmentComp(RenderManager* owner, std::string name, int32_t dynamicType);

private:
    std::vector<DynamicSourceComp*> mSourceComps;
    std::vector<RenderAVLayer*> mLayers;
};

}  // namespace KYVideoEngine::Core
