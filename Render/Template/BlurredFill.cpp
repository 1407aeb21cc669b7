/*
 * Turns a fill style into a uniform scale and builds the blurred background that some styles ask
 * for. Callers first get a FillFit from fillFor(), scale their layer by it, and call
 * makeBlurredCopy() when blurredCopy is set, passing the larger of the two ratios as cover.
 */
#include "Render/Template/BlurredFill.h"

#include <algorithm>

#include "Render/Effects/GaussianBlurEffect.h"
#include "Render/Graph/LayerGroupType.h"
#include "Render/Graph/RenderAVLayer.h"
#include "Render/Graph/RenderComp.h"
#include "Render/log/corelog.h"

namespace KYVideoEngine::Core {
namespace {

constexpr float kBlurRadius = 20.0f;

}  // namespace

// For sx = 2 and sy = 1.5, style 0 gives 2 and crops the height, styles 1 and 2 give 1.5 and leave
// room at the sides.
FillFit fillFor(int32_t style, float sx, float sy) {
    switch (style) {
        case 0:
            return {true, std::max(sx, sy), false};
        case 1:
            return {true, std::min(sx, sy), true};
        case 2:
            return {true, std::min(sx, sy), false};
        case 3:
            return {true, sx, false};
        case 4:
            return {true, sx, true};
        case 5:
            return {true, sy, false};
        case 6:
            return {true, sy, true};
        default:
            // The default FillFit has known = false, which tells the caller to leave the layer's
            // scale alone.
            return {};
    }
}

RenderAVLayer* makeBlurredCopy(RenderComp* comp, RenderAVLayer* layer, float cover) {
    auto* copy = new RenderAVLayer(comp);
    copy->setStartTime(layer->startTime());
    copy->setInPoint(layer->inPoint());
    copy->setDuration(layer->duration());
    copy->setSourceKey(layer->sourceKey(), true);
    copy->setAnchorAt(layer->anchorAt(0), 0);
    copy->setPositionAt(layer->positionAt(0), 0);
    copy->setScaleAt(Vec3(cover, cover, 1.0f), 0);
    comp->insertLayer(copy, 0, LayerGroupType::Content);
    RenderEffect* made = RenderEffect::create(GaussianBlurEffect::kMatchName, copy);
    // The cast gives null both for a missing effect and for one of another type; deleting made
    // covers either case.
    if (auto* blur = dynamic_cast<GaussianBlurEffect*>(made)) {
        blur->setRadius(kBlurRadius);
        copy->addEffect(blur);
    } else {
        delete made;
        logWarn("%s: no Gaussian blur effect, the background copy stays sharp", comp->name().c_str());
    }
    copy->setup();
    return copy;
}

}  // namespace KYVideoEngine::Core
