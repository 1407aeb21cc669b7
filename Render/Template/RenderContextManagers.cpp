// The filter, sticker and camera-template managers of a template-player
// root: made with it, their deferred work done before each frame, and gone
// before the root's registries and layers.
#include "Render/Template/CameraTemplateManager.h"
#include "Render/Template/FilterManager.h"
#include "Render/Template/RenderContext.h"
#include "Render/Template/StickerManager.h"

namespace KYVideoEngine::Core {

void RenderContext::createManagers() {
    mFilterManager = new FilterManager(this);
    mStickerManager = new StickerManager(this);
    mCameraTemplateManager = new CameraTemplateManager(this);
}

void RenderContext::deleteManagers() {
    delete mFilterManager;
    mFilterManager = nullptr;
    delete mStickerManager;
    mStickerManager = nullptr;
    delete mCameraTemplateManager;
    mCameraTemplateManager = nullptr;
}

void RenderContext::runManagerPasses() {
    mFilterManager->clear(false);
    mStickerManager->processRemovals(false);
    mCameraTemplateManager->update();
}

}  // namespace KYVideoEngine::Core
