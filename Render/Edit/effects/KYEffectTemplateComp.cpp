/*
 * Maps the outer time to a template's own time, so that an effect's composition repeats, stretches
 * or plays once. setCurrentTime reads the effect's extend type, speed and duration on each call,
 * so an edit shows at the next time set without a rebuild.
 */
#include "Render/Edit/effects/KYEffectTemplateComp.h"

#include <cmath>
#include <utility>

#include "Render/Core/TimeFunctions.h"
#include "Render/Edit/KYZUBaseEffect.h"

namespace KYEdit {

using namespace KYVideoEngine::Core;

namespace {

// Shorter than the engine's time tolerance counts as no length: dividing or
// wrapping by it would give no usable time.
bool hasLength(double seconds) {
    return std::isfinite(seconds) && seconds > 1e-6;
}

}  // namespace

bool effectTemplateSeconds(int extendType, double speed, double effectDuration, double compDuration, double s,
                           double& out) {
    switch (extendType) {
        case 0:
        case 1: {
            // With speed 2, a composition of 3 seconds and s = 2, t is 4 and wraps to 1; type 1
            // ignores the speed and stays at 2.
            const double t = extendType == 0 ? s * speed : s;
            out = hasLength(compDuration) && std::isfinite(t) ? timeMod(t, compDuration, true) : 0.0;
            return true;
        }
        case 2:
            // A 2 second composition over a 4 second effect shows 0.5 at s = 1.
            out = hasLength(effectDuration) && std::isfinite(s) ? s * compDuration / effectDuration : 0.0;
            return true;
        case 3:
            out = std::isfinite(s) ? s : 0.0;
            return true;
        default:
            return false;
    }
}

KYEffectTemplateComp::KYEffectTemplateComp(KYZUBaseEffect* effect, RenderComp* parent, std::string name)
    : RenderComp(parent, std::move(name)), mEffect(effect) {}

bool KYEffectTemplateComp::setCurrentTime(const TimeUnit& time) {
    if (!mEffect) return RenderComp::setCurrentTime(time);
    // Read once, so the test below and the mapping see the same type even if it is edited
    // meanwhile.
    const int extendType = mEffect->extendType();
    if (extendType == 3) return RenderComp::setCurrentTime(time);
    double seconds = 0.0;
    if (!effectTemplateSeconds(extendType, static_cast<double>(mEffect->speed()), mEffect->duration(),
                               durationSeconds(), time.seconds(), seconds)) {
        return false;
    }
    return RenderComp::setCurrentTime(TimeUnit(seconds, frameRate()));
}

}  // namespace KYEdit
