/*
 * Implements a layer that leaves no pixels behind: both constructors, the copy included, set
 * kFlagNull, and draw and render ignore their input and touch no target.
 */
#include "Render/Graph/RenderNullLayer.h"

namespace KYVideoEngine::Core {

RenderNullLayer::RenderNullLayer(RenderComp* parent) : RenderLayer(parent, kFlagNull, false) {
    setFlags(kFlagNull, true);
}

RenderNullLayer::RenderNullLayer(const RenderNullLayer& other) : RenderLayer(other) {
    setFlags(kFlagNull, true);
}

RenderNullLayer::~RenderNullLayer() = default;

void RenderNullLayer::draw(GLTexture /*input*/, const TimeUnit& /*time*/) {}

void RenderNullLayer::render(GLTexture /*input*/, const TimeUnit& /*time*/) {}

}  // namespace KYVideoEngine::Core
