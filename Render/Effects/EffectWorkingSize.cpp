/*
 * Settles an effect's pass size in order: a base size, the preview scaling, then a fallback for an
 * empty result.
 */
#include "Render/Effects/EffectWorkingSize.h"

#include "Render/Graph/LayerBounds.h"
#include "Render/Graph/RenderEffect.h"
#include "Render/Graph/RenderLayer.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Media/RenderSettings.h"

namespace KYVideoEngine::Core {

Vec2i effectWorkingSize(const RenderEffect& effect) {
    RenderLayer* owner = effect.owner();
    Vec2i size;
    if (effect.hasOwnSize()) {
        size = Vec2i(effect.width(false), effect.height(false));
    } else if (owner) {
        size = owner->bounds().mSize;
    }
    RenderManager* root = effect.rootManager();
    // Without a root manager or settings the base size stays unscaled.
    const RenderSettings* settings = root ? root->renderSettings() : nullptr;
    if (settings) size = settings->scaleSize(size);
    // Placed after the scaling because width(true) and height(true) are scaled already.
    if (size.isZero() && owner) size = Vec2i(owner->width(true), owner->height(true));
    return size;
}

}  // namespace KYVideoEngine::Core
