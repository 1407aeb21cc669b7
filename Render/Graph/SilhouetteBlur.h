#pragma once

#include "Render/Graph/RenderEffect.h"

namespace KYVideoEngine::Core {

class Color;
class RenderManager;

// The blur that a layer style owns and drives frame by frame (the drop
// shadow's): a standalone effect of the render root with a size of its own,
// whose colour turns its output into the input's blurred silhouette in that
// colour (an invalid colour blurs the picture itself), and whose radii are
// kept one per frame and picked at each update. The graph's styles see the
// blur only through this class; the effects folder implements it (the
// Gaussian blur) and defines create.
class SilhouetteBlur : public RenderEffect {
public:
    // A new blur of the manager, drawn offscreen at its own width and height
    // (set them before the first render).
    static SilhouetteBlur* create(RenderManager* manager);

    // A valid colour selects the silhouette; a change rebuilds the program.
    virtual void setColor(const Color& color) = 0;
    // The radius in pixels of the full-size picture for the next frame of
    // the list (frame 0 first); the last one holds for later frames.
    virtual void appendRadius(float value) = 0;

protected:
    using RenderEffect::RenderEffect;
    SilhouetteBlur(const SilhouetteBlur& other) = default;
};

}  // namespace KYVideoEngine::Core
