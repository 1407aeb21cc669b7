/*
 * Relays the frame cache's requests to the render root, which must be non-null, and fills in a
 * value where the root has none.
 */
#include "Render/Graph/RenderManagerCacheHost.h"

#include "Render/Graph/RenderManager.h"
#include "Render/Media/RenderSettings.h"
#include "Render/Template/Config.h"

namespace KYVideoEngine::Core {

double RenderManagerCacheHost::frameRate() {
    // The configuration's rate wins; the root's own rate serves only while no configuration is
    // set.
    const Config* config = mRoot->config();
    return config ? config->fps() : mRoot->frameRate();
}

void RenderManagerCacheHost::collectSourceFrames(const TimeUnit& time, FrameRequests& requests) {
    mRoot->collectSourceFrames(time, requests);
}

VideoSourceMetadata RenderManagerCacheHost::videoMetadata(const std::string& path) {
    const VideoSourceMetadata* metadata = mRoot->renderSettings()->videoMetadata(path);
    // A null lookup becomes a default-constructed record, so callers never handle a pointer.
    return metadata ? *metadata : VideoSourceMetadata();
}

VideoSourceMetadata RenderManagerCacheHost::gifMetadata(const std::string& path) {
    const VideoSourceMetadata* metadata = mRoot->renderSettings()->gifMetadata(path);
    return metadata ? *metadata : VideoSourceMetadata();
}

}  // namespace KYVideoEngine::Core
