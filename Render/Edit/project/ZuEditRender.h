#pragma once

#include <functional>

#include "Render/Graph/RenderManager.h"

namespace KYEdit {

class KYEditManagerInternal;

// The render root of a project: a render manager whose frame is the root
// composite's draw, under the render lock that the edit manager exposes as
// its draw lock. It also keeps the host's opaque context pointer.
class ZuEditRender : public KYVideoEngine::Core::RenderManager {
public:
    ZuEditRender(KYEditManagerInternal* owner, KYVideoEngine::Core::Config* config, bool flip,
                 unsigned targetTexture, int targetFramebuffer);
    ~ZuEditRender() override;

    // One frame of the project under the render lock, which the host holds
    // as the draw lock: with face culling off, prepare runs first (the seek,
    // the deferred tasks), then the frame is rendered and the cache told to
    // read ahead. Nothing of it runs while a host edit holds the lock.
    void drawFrame(const std::function<void()>& prepare);
    // Draws the root composite; drawFrame holds the lock around it. The
    // root stands at its frame already: the time is not copied in.
    void render(KYVideoEngine::Core::GLTexture input, const KYVideoEngine::Core::TimeUnit& time) override;
    void collectSourceFrames(const KYVideoEngine::Core::TimeUnit& time,
                             KYVideoEngine::Core::FrameRequestMap& requests) override;

    KYEditManagerInternal* owner() const { return mOwner; }
    // The host's pointer is only kept and handed back; nothing calls it.
    void setHostContext(void* context) { mHostContext = context; }
    void* hostContext() const { return mHostContext; }

private:
    KYEditManagerInternal* mOwner;
    void* mHostContext = nullptr;
};

}  // namespace KYEdit
