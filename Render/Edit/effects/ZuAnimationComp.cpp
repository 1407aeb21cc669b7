/*
 * Replaces whatever time is asked with the pinned one, so a newly pinned time shows at the next
 * setCurrentTime().
 */
#include "Render/Edit/effects/ZuAnimationComp.h"

#include <utility>

namespace KYEdit {

using namespace KYVideoEngine::Core;

ZuAnimationComp::ZuAnimationComp(RenderComp* root, std::string name) : RenderComp(root, std::move(name)) {}

bool ZuAnimationComp::setCurrentTime(const TimeUnit& /*time*/) {
    return RenderComp::setCurrentTime(mPinnedTime);
}

}  // namespace KYEdit
