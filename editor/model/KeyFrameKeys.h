#pragma once

#include <cstdint>

namespace KYZUVideoEngine::Cutbench {

// A track stores the key frame of timeline milliseconds ms (from its source
// start) under the key trunc(ms x speed + 0.001): the key of ms, and the
// timeline milliseconds that give a stored key back (the nearest guess when
// none does).
int64_t storedKeyOf(int64_t timelineMs, double speed);
int64_t timelineMsOfKey(int64_t key, double speed);

}  // namespace KYZUVideoEngine::Cutbench
