#pragma once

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

    // Waits for the render lock, turns face culling off, draws the root
    // composite and gives the lock back. The root stands at its frame
    // already: the time is not copied in.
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
