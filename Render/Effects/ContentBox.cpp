/*
 * Turns the box of an effect's geometry into layer bounds, unless it is exactly the input's
 * rectangle.
 */
#include "Render/Effects/ContentBox.h"

#include "Render/Core/JsonReader.h"
#include "Render/Core/Rect.h"
#include "Render/Graph/LayerBounds.h"

namespace KYVideoEngine::Core {

bool fitBoundsToBox(LayerBounds& bounds, const Rect& box) {
    if (box.x() == 0.0f && box.y() == 0.0f && box.width() == static_cast<float>(bounds.mPreviousSize.x()) &&
        box.height() == static_cast<float>(bounds.mPreviousSize.y())) {
        return false;
    }
    // Needs the old origin, so it precedes the next assignment: origin x 10 and box x -30 give
    // offset 20, origin 30.
    bounds.mOffset = Vec2(-box.x() - bounds.mOrigin.x(), -box.y() - bounds.mOrigin.y());
    bounds.mOrigin = Vec2(-box.x(), -box.y());
    bounds.mSize = Vec2i(truncateToInt32(box.width()), truncateToInt32(box.height()));
    return true;
}

}  // namespace KYVideoEngine::Core
