#include "Render/Template/RootRenderLock.h"

#include "Render/Graph/RenderManager.h"
#include "Render/log/corelog.h"

namespace KYVideoEngine::Core {

RootRenderLock::RootRenderLock(RenderManager* root, const char* operation) {
    if (!root) return;
    if (root->isRenderingOnThisThread()) {
        logError("%s refused: this thread is rendering a frame and holds the render lock", operation);
        return;
    }
    root->renderLock()->wait();
    mRoot = root;
}

RootRenderLock::~RootRenderLock() {
    if (mRoot) mRoot->renderLock()->signal(1);
}

}  // namespace KYVideoEngine::Core
