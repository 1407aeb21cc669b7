#pragma once

#include "Render/Media/SourceManagerHost.h"

namespace KYVideoEngine::Core {

class RenderManager;

// The render root as its decoded-frame cache sees it: the root's frame
// rate, what its layers fetch at a time, the media metadata of its render
// settings. It holds the root without owning it; the root owns the cache,
// which owns this host.
class RenderManagerCacheHost : public SourceManagerHost {
public:
    explicit RenderManagerCacheHost(RenderManager* root) : mRoot(root) {}

    double frameRate() override;
    void collectSourceFrames(const TimeUnit& time, FrameRequests& requests) override;
    VideoSourceMetadata videoMetadata(const std::string& path) override;
    VideoSourceMetadata gifMetadata(const std::string& path) override;
    // The root keeps no GL context handle; decoders do not use one.
    void* glContext() override { return nullptr; }
    RenderManager* renderContext() override { return mRoot; }

private:
    RenderManager* mRoot;
};

}  // namespace KYVideoEngine::Core
