#pragma once

namespace KYVideoEngine::Core {

class RenderManager;

// Holds a root's render lock for one scope, for the template managers'
// entry points that change or walk the root's graph. The lock is not
// reentrant: a thread that is rendering a frame of the root (a callback of
// a layer, an effect or a source provider, say) already holds it and would
// wait for itself for ever. Such a caller gets an error naming the operation
// and no lock (held() is false), and the operation must then do nothing.
class RootRenderLock {
public:
    RootRenderLock(RenderManager* root, const char* operation);
    ~RootRenderLock();
    RootRenderLock(const RootRenderLock&) = delete;
    RootRenderLock& operator=(const RootRenderLock&) = delete;

    bool held() const { return mRoot != nullptr; }

private:
    RenderManager* mRoot = nullptr;
};

}  // namespace KYVideoEngine::Core
