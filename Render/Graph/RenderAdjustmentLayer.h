#pragma once

#include "Render/Graph/RenderAVLayer.h"

namespace KYVideoEngine::Core {

// An audio-video layer whose effects apply to everything drawn below it in
// its composition, within its time range, mask and opacity. Without a
// source it has its composition's size.
class RenderAdjustmentLayer : public RenderAVLayer {
public:
    explicit RenderAdjustmentLayer(RenderComp* parent);
    RenderAdjustmentLayer(const RenderAdjustmentLayer& other);
    // With shareSource the copy shows the same source (see RenderAVLayer).
    RenderAdjustmentLayer(const RenderAdjustmentLayer& other, bool shareSource);
    ~RenderAdjustmentLayer() override;

    void setup() override;
    void setParentComp(RenderComp* comp) override;

private:
    void takeCompSize();
};

}  // namespace KYVideoEngine::Core
