/*
 * Holds the answers a provider gives when it does not override them: no new frame from a seek, no
 * texture of its own, no extra copies.
 */
#include "Render/Media/BaseVideoSourceProvider.h"

#include "Render/Graph/RenderManager.h"

namespace KYVideoEngine::Core {

bool BaseVideoSourceProvider::seekTo(RenderManager* /*context*/, const TimeUnit& /*time*/) {
    return false;
}

bool BaseVideoSourceProvider::ownsTexture() const {
    return false;
}

TimeUnit BaseVideoSourceProvider::currentTime() const {
    return TimeUnit(0.0, 30.0);
}

BaseVideoSourceProvider::~BaseVideoSourceProvider() = default;

uint8_t* BaseVideoSourceProvider::copyPlanes(YuvColorSpace& /*colour*/) {
    return nullptr;
}

uint8_t* BaseVideoSourceProvider::copyPixelsBottomUp() {
    return nullptr;
}

// The header only forward-declares RenderManager, so calls into it have to be compiled here, where
// its full definition is included.
RenderSettings* BaseVideoSourceProvider::contextRenderSettings(RenderManager* context) {
    return context ? context->renderSettings() : nullptr;
}

GLFrameBufferManager* BaseVideoSourceProvider::contextFrameBuffers(RenderManager* context) {
    return context ? context->frameBufferManager() : nullptr;
}

}  // namespace KYVideoEngine::Core
