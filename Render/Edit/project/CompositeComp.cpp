/*
 * Passes a child composition's calls on to its KYCompositeImpl: moving it publishes the frame,
 * rendering draws the composite, and collecting source frames prefetches its enabled tracks.
 */
#include "Render/Edit/project/CompositeComp.h"

#include <algorithm>

#include "Render/Edit/project/KYCompositeImpl.h"

namespace KYEdit {

using namespace KYVideoEngine::Core;

CompositeComp::CompositeComp(KYCompositeImpl* owner, RenderComp* root, int width, int height, int64_t frames,
                             std::string name)
    : RenderComp(root, width, height, static_cast<uint64_t>(std::max<int64_t>(frames, 0)), std::move(name)),
      mOwner(owner) {}

CompositeComp::~CompositeComp() = default;

bool CompositeComp::setCurrentTime(const TimeUnit& time) {
    const bool inside = RenderComp::setCurrentTime(time);
    // Read back after the base call, so what is published is the frame the composition really
    // stands on.
    mOwner->publishShownFrame(currentTime().frame());
    return inside;
}

void CompositeComp::render(GLTexture /*input*/, const TimeUnit& /*time*/) {
    mOwner->draw();
}

void CompositeComp::collectSourceFrames(const TimeUnit& time, FrameRequestMap& requests) {
    mOwner->prefetchChild(time, requests);
}

}  // namespace KYEdit
