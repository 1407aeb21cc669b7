/*
 * Reads the steady clock as whole milliseconds since its own arbitrary starting point.
 */
#include "Render/Audio/AudioClock.h"

#include <chrono>

namespace KYVideoEngine::Audio {

int64_t audioClockMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace KYVideoEngine::Audio
