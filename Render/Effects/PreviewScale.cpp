/*
 * Looks up the render settings of the effect's root once, at construction, and scales through
 * them; without a root or settings, values come back unchanged. The settings are borrowed and must
 * outlive the object.
 */
#include "Render/Effects/PreviewScale.h"

#include "Render/Graph/RenderEffect.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Media/RenderSettings.h"

namespace KYVideoEngine::Core {

PreviewScale::PreviewScale(const RenderEffect& effect)
    : mSettings(effect.rootManager() ? effect.rootManager()->renderSettings() : nullptr) {}

float PreviewScale::scaleFloat(float value) const {
    return mSettings ? mSettings->scaleFloat(value) : value;
}

Vec2 PreviewScale::scaleVec2(const Vec2& value) const {
    return mSettings ? mSettings->scaleVec2(value) : value;
}

Vec2i PreviewScale::scaleSize(const Vec2i& size) const {
    return mSettings ? mSettings->scaleSize(size) : size;
}

}  // namespace KYVideoEngine::Core
