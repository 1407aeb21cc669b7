/*
 * Converts between timeline milliseconds and stored keys; a speed of 1, or one not above 0, leaves
 * the number unchanged.
 */
#include "editor/model/KeyFrameKeys.h"

#include <cmath>
#include <initializer_list>

namespace KYZUVideoEngine::Cutbench {

int64_t storedKeyOf(int64_t timelineMs, double speed) {
    if (speed == 1.0 || !(speed > 0.0)) return timelineMs;
    // The 0.001 absorbs rounding: 100 x 0.29 comes out just below 29 and would truncate to 28.
    return static_cast<int64_t>(std::trunc(static_cast<double>(timelineMs) * speed + 0.001));
}

int64_t timelineMsOfKey(int64_t key, double speed) {
    if (speed == 1.0 || !(speed > 0.0)) return key;
    const int64_t guess = std::llround(static_cast<double>(key) / speed);
    // Truncation can put the rounded guess one off. Key 1 at speed 0.7 guesses 1, which stores as
    // 0, as does 0; 2 stores as 1 and is returned.
    for (const int64_t ms : {guess, guess - 1, guess + 1}) {
        if (storedKeyOf(ms, speed) == key) return ms;
    }
    return guess;
}

}  // namespace KYZUVideoEngine::Cutbench
