#pragma once

#include "Render/Shape/ShapeCache.h"

namespace KYVideoEngine::Core {

// The fill geometry: per path a fan run for the stencil pass and, with
// anti-aliasing, a one-pixel fringe strip; then one six-vertex cover quad
// around everything, written after the last path's runs.
class ShapeFillCache : public ShapeCache {
public:
    explicit ShapeFillCache(DrawableShape* owner);
    bool update(bool force) override;
};

}  // namespace KYVideoEngine::Core
