#pragma once

#include "Render/Graph/RenderLayer.h"

namespace KYVideoEngine::Core {

// An invisible layer whose transform other layers can follow as their
// parent. Never renderable: its composition only updates it.
class RenderNullLayer : public RenderLayer {
public:
    explicit RenderNullLayer(RenderComp* parent);
    RenderNullLayer(const RenderNullLayer& other);
    ~RenderNullLayer() override;

    // Both draw nothing.
    void draw(GLTexture input, const TimeUnit& time) override;
    void render(GLTexture input, const TimeUnit& time) override;
};

}  // namespace KYVideoEngine::Core
