/*
 * Ties the render manager's hooks to the project: seek and rendering share one hold of the render
 * lock, and drawing and prefetching go back to the owner.
 */
#include "Render/Edit/project/ZuEditRender.h"

#include "Render/Edit/project/KYEditManagerInternal.h"

namespace KYEdit {

using namespace KYVideoEngine::Core;

ZuEditRender::ZuEditRender(KYEditManagerInternal* owner, Config* config, bool flip, unsigned targetTexture,
                           int targetFramebuffer)
    : RenderManager(config, flip, static_cast<int>(targetTexture), targetFramebuffer), mOwner(owner) {}

ZuEditRender::~ZuEditRender() = default;

void ZuEditRender::drawFrame(const std::function<void()>& prepare) {
    drawUnderRenderLock([&] {
        prepare();
        renderFrame(GLTexture());
    });
}

void ZuEditRender::render(GLTexture /*input*/, const TimeUnit& /*time*/) {
    // The qualified name bypasses any draw of the owner's own, which would begin another frame
    // inside this one.
    mOwner->KYCompositeImpl::draw();
}

void ZuEditRender::collectSourceFrames(const TimeUnit& time, FrameRequestMap& requests) {
    mOwner->prefetch(time, requests);
}

}  // namespace KYEdit
