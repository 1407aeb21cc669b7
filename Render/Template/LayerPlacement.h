#pragma once

#include "Render/Core/Vec2.h"

namespace KYVideoEngine::Core {

class RenderLayer;

// Puts the layer's origin at point (pixels of the composition that holds
// it), cancelling its parent's transform: the parent's world matrix at the
// layer's in-point is undone, so the layer lands on point upright and
// unscaled in that space. Every transform keyframe of the layer goes; one
// transform at frame 0 stays.
void placeLayerAt(RenderLayer* layer, Vec2 point);

}  // namespace KYVideoEngine::Core
