/*
 * Sets a layer's box to one size with no shift: init also takes that size as the base, reset
 * returns to the stored base.
 */
#include "Render/Graph/LayerBounds.h"

namespace KYVideoEngine::Core {

void LayerBounds::init(const Vec2i& size) {
    mSize = size;
    mPreviousSize = size;
    mBaseSize = size;
    mOrigin = Vec2(0.0f, 0.0f);
    mOffset = Vec2(0.0f, 0.0f);
}

void LayerBounds::reset() {
    mSize = mBaseSize;
    mPreviousSize = mBaseSize;
    mOrigin = Vec2(0.0f, 0.0f);
    mOffset = Vec2(0.0f, 0.0f);
}

}  // namespace KYVideoEngine::Core
