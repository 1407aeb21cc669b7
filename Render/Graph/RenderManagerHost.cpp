/*
 * Answers the frame cache on behalf of a render root that may be null. Without a root the rate is
 * 0, the metadata is default-constructed, and requests to collect frames or forget metadata do
 * nothing.
 */
#include "Render/Graph/RenderManagerHost.h"

#include "Render/Graph/RenderManager.h"
#include "Render/Media/RenderSettings.h"
#include "Render/Template/Config.h"

namespace KYVideoEngine::Core {

RenderManagerHost::RenderManagerHost(RenderManager* root) : mRoot(root) {}

double RenderManagerHost::frameRate() {
    // A root that has no configuration also gives 0, so a caller has to check the rate before
    // dividing by it.
    return mRoot && mRoot->config() ? mRoot->config()->fps() : 0.0;
}

void RenderManagerHost::collectSourceFrames(const TimeUnit& time, FrameRequests& requests) {
    if (mRoot) mRoot->collectSourceFrames(time, requests);
}

VideoSourceMetadata RenderManagerHost::videoMetadata(const std::string& path) {
    return mRoot ? *mRoot->renderSettings()->videoMetadata(path) : VideoSourceMetadata();
}

VideoSourceMetadata RenderManagerHost::gifMetadata(const std::string& path) {
    return mRoot ? *mRoot->renderSettings()->gifMetadata(path) : VideoSourceMetadata();
}

void RenderManagerHost::forgetMetadata(const std::string& path) {
    if (mRoot) mRoot->renderSettings()->eraseMetadata(path);
}

void* RenderManagerHost::glContext() {
    // The video providers take a context handle but use none, and the root
    // keeps none yet to hand on.
    return nullptr;
}

}  // namespace KYVideoEngine::Core
