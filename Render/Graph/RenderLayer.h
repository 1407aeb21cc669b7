#pragma once

#include "Render/GL/RenderPass.h"

namespace KYVideoEngine::Core {

class GLFrameBufferManager;
class RenderManager;

// A layer of a composition, itself a pass whose owner is its composition.
// Declared here so far: what passes reach through their owner layer.
class RenderLayer : public RenderPass {
public:
    // The parent composition's framebuffer manager, or null without one.
    virtual GLFrameBufferManager* frameBufferManager();
    // The parent composition's render root, or null without a parent.
    virtual RenderManager* rootManager();
};

}  // namespace KYVideoEngine::Core
