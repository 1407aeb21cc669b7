#pragma once

namespace KYVideoEngine::Core {

class Rect;
struct LayerBounds;

// Makes box the layer's box for the effects whose output is the box of
// their own geometry (corner pin, Bezier warp, reflection). The box is in
// the layer's own content pixels, relative to the content's top-left corner
// (negative where it reaches left or up). A box exactly the input's
// rectangle, (0, 0, previous size), leaves the bounds and answers false;
// otherwise the offset becomes the content's shift (-box.xy - old origin),
// the origin (-box.xy), the size the box's truncated, and the answer true.
bool fitBoundsToBox(LayerBounds& bounds, const Rect& box);

}  // namespace KYVideoEngine::Core
