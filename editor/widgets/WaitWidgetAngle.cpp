/*
 * Keeps one angle per key, so successive paintings continue the turn.
 */
#include "editor/widgets/WaitWidgetAngle.h"

namespace KYZUVideoEngine::Cutbench {

WaitWidgetAngle* WaitWidgetAngle::instance() {
    static WaitWidgetAngle* const angles = new WaitWidgetAngle();
    return angles;
}

int WaitWidgetAngle::nextAngle(const QString& key) {
    // An existing entry stays untouched here; 315 then wraps to 0.
    const auto [entry, added] = mAngles.emplace(key, 0);
    if (!added) entry->second = (entry->second + 45) % 360;
    return entry->second;
}

}  // namespace KYZUVideoEngine::Cutbench
