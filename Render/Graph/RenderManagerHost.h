#pragma once

#include "Render/Media/SourceManagerHost.h"

namespace KYVideoEngine::Core {

class RenderManager;

// A render root as the decoded-frame cache's host: the frame rate of its
// configuration, its own frame requests (the root's collectSourceFrames,
// which the edit layer's root overrides) and the metadata cache of its
// render settings.
class RenderManagerHost : public SourceManagerHost {
public:
    explicit RenderManagerHost(RenderManager* root);

    double frameRate() override;
    void collectSourceFrames(const TimeUnit& time, FrameRequests& requests) override;
    VideoSourceMetadata videoMetadata(const std::string& path) override;
    VideoSourceMetadata gifMetadata(const std::string& path) override;
    void forgetMetadata(const std::string& path) override;
    void* glContext() override;
    RenderManager* renderContext() override { return mRoot; }

private:
    RenderManager* mRoot;
};

}  // namespace KYVideoEngine::Core
