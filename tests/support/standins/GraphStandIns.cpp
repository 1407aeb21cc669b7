// Members of the render graph that the GL passes call through their owner.
// Until the graph itself is built no layer or root can exist, so these only
// answer "none", which the passes handle.
#include "Render/Graph/RenderLayer.h"
#include "Render/Graph/RenderManager.h"

namespace KYVideoEngine::Core {

GLFrameBufferManager* RenderLayer::frameBufferManager() {
    return nullptr;
}

RenderManager* RenderLayer::rootManager() {
    return nullptr;
}

RenderSettings* RenderManager::renderSettings() {
    return nullptr;
}

}  // namespace KYVideoEngine::Core
