#pragma once

#include "Render/Core/Vec2.h"
#include "Render/Core/Vec2i.h"

namespace KYVideoEngine::Core {

// The content box of a layer as its effect chain enlarges it: effects that
// need room around the picture (a blur, a shadow) grow the size, add their
// margin to the origin (the content's shift inside the enlarged box) and
// store the same margin as the offset of the latest enlargement.
struct LayerBounds {
    Vec2i mSize;
    Vec2 mOrigin;
    Vec2i mPreviousSize;
    // The unenlarged size (the source's).
    Vec2i mBaseSize;
    Vec2 mOffset;

    // Size, previous size and base size become size; origin and offset zero.
    void init(const Vec2i& size);
    // Back to the base size with no shift.
    void reset();
    void setBaseSize(const Vec2i& size) { mBaseSize = size; }
};

}  // namespace KYVideoEngine::Core
