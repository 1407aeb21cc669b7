#include "Render/Edit/effects/ZuBubbleComp.h"

#include "Render/Core/TimeFunctions.h"
#include "Render/Core/TimeUnit.h"

namespace KYEdit {

using namespace KYVideoEngine::Core;

namespace {

// Below this a composition has no length to wrap into.
constexpr double kShortestLength = 1e-6;

}  // namespace

ZuBubbleComp::ZuBubbleComp(RenderComp* owner, std::string name) : RenderComp(owner, std::move(name)) {}

bool ZuBubbleComp::setCurrentTime(const TimeUnit& time) {
    const double length = durationSeconds();
    const double wrapped = length > kShortestLength ? timeMod(time.seconds(), length, true) : 0.0;
    return RenderComp::setCurrentTime(TimeUnit(wrapped, frameRate()));
}

}  // namespace KYEdit
