/*
 * Wraps the root's time into the composition's own length, so a 4 second filter asked for second
 * 10 shows second 2.
 */
#include "Render/Template/FilterMainComp.h"

#include <utility>

#include "Render/Core/TimeFunctions.h"

namespace KYVideoEngine::Core {

FilterMainComp::FilterMainComp(RenderComp* owner, std::string name) : RenderComp(owner, std::move(name)) {}

bool FilterMainComp::setCurrentTime(const TimeUnit& time) {
    const double duration = durationSeconds();
    // A composition without length stays at 0, as there is nothing to wrap by.
    const double seconds = duration > 0.0 ? timeMod(time.seconds(), duration, true) : 0.0;
    RenderComp::setCurrentTime(TimeUnit(seconds, frameRate()));
    return true;
}

}  // namespace KYVideoEngine::Core
