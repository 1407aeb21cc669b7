#pragma once

#include <functional>
#include <memory>

#include "Render/Core/Vec2i.h"

namespace KYVideoEngine::Core {

class EffectQuad;
class GLRenderDestination;
class KeyEdgeFeather;
class KeyEdgeThinPass;
class RenderLayer;

// The pipeline in which both key effects (chroma key, multiple colour key)
// draw their matte: the key pass alone straight into the bound target, or,
// when the edges are processed (a thinning width of 0.1 pixel or more, or a
// feather radius above 0), the key pass into a destination of its own, then
// thinning (KeyEdgeThinPass) and feathering (KeyEdgeFeather, radius at
// least 1) from it into the target, with a second destination between the
// two when both run. Destinations appear on the first draw that needs them,
// go when no longer needed or when the working size changes, and otherwise
// live from frame to frame; the two passes are made on first need.
class KeyEdgePasses {
public:
    KeyEdgePasses();
    ~KeyEdgePasses();
    KeyEdgePasses(const KeyEdgePasses&) = delete;
    KeyEdgePasses& operator=(const KeyEdgePasses&) = delete;

    // keyPass draws the key program through quad into the bound target;
    // thin and feather are the frame's widths in working pixels; size is the
    // working size (effectWorkingSize); the owner's framebuffer manager
    // binds the destinations.
    void draw(RenderLayer* owner, const Vec2i& size, float thin, float feather, const EffectQuad& quad,
              const std::function<void()>& keyPass);
    // Deletes both destinations and the feather's GL objects; the passes
    // themselves stay.
    void release();

    GLRenderDestination* keyDestination() const { return mKeyDestination.get(); }
    GLRenderDestination* thinDestination() const { return mThinDestination.get(); }
    KeyEdgeThinPass* thinPass() const { return mThinPass.get(); }
    KeyEdgeFeather* feather() const { return mFeather.get(); }
    // The widths of the last draw (0 for a pass that did not run).
    float drawnThinWidth() const { return mDrawnThin; }
    float drawnFeatherRadius() const { return mDrawnFeather; }

private:
    std::unique_ptr<KeyEdgeThinPass> mThinPass;
    std::unique_ptr<KeyEdgeFeather> mFeather;
    std::unique_ptr<GLRenderDestination> mKeyDestination;
    std::unique_ptr<GLRenderDestination> mThinDestination;
    float mDrawnThin = 0.0f;
    float mDrawnFeather = 0.0f;
};

}  // namespace KYVideoEngine::Core
