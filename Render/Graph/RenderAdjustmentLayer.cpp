/*
 * Gives a layer without a source key the unscaled size of its parent composition, taken when the
 * parent is set and again at setup(). The constructors mark the layer as an adjustment and switch
 * its composite pass to screen-space sampling.
 */
#include "Render/Graph/RenderAdjustmentLayer.h"

#include "Render/Graph/CompositeRenderPass.h"
#include "Render/Graph/RenderComp.h"

namespace KYVideoEngine::Core {

RenderAdjustmentLayer::RenderAdjustmentLayer(RenderComp* parent) : RenderAVLayer(parent) {
    setFlags(kFlagAdjustment, true);
    // The adjusted comp-sized picture lands where it was taken from.
    compositePass()->setScreenSpaceSampling(true);
}

RenderAdjustmentLayer::RenderAdjustmentLayer(const RenderAdjustmentLayer& other)
    : RenderAdjustmentLayer(other, false) {}

RenderAdjustmentLayer::RenderAdjustmentLayer(const RenderAdjustmentLayer& other, bool shareSource)
    : RenderAVLayer(other, shareSource) {
    setFlags(kFlagAdjustment, true);
    compositePass()->setScreenSpaceSampling(true);
}

RenderAdjustmentLayer::~RenderAdjustmentLayer() = default;

void RenderAdjustmentLayer::takeCompSize() {
    RenderComp* comp = parentComp();
    // A layer with a source key keeps its own size, and so does one that has no parent yet.
    if (!comp || !sourceKey().empty()) return;
    setWidth(comp->width(false));
    setHeight(comp->height(false));
}

void RenderAdjustmentLayer::setup() {
    takeCompSize();
    RenderAVLayer::setup();
}

void RenderAdjustmentLayer::setParentComp(RenderComp* comp) {
    // The base call goes first, because takeCompSize() reads the new parent through parentComp().
    RenderAVLayer::setParentComp(comp);
    takeCompSize();
}

}  // namespace KYVideoEngine::Core
