#pragma once

#include <cstddef>

namespace KYVideoEngine::Core {

// The first 10,021 decimal digits of pi as ASCII characters ("31415926..."),
// followed by a terminating zero byte: the table from which the transition
// kit reads its deterministic noise, six digits at a time.
inline constexpr size_t kPiDigitCount = 10021;
extern const char kPiDigits[kPiDigitCount + 1];

}  // namespace KYVideoEngine::Core
