#pragma once

#include <cstdint>

namespace KYVideoEngine::Audio {

// Milliseconds of a clock that only moves forward (not the wall clock, which
// may step back and would hold due times and waits in the future). The
// audio threads schedule and wait by it; the values are never stored.
int64_t audioClockMillis();

}  // namespace KYVideoEngine::Audio
