#pragma once

#include <cstdint>

namespace KYVideoEngine::Core {

// The tolerance of every tolerant time comparison: the single-precision 1e-6
// widened to double. A difference d counts as zero when |d| < kTimeEpsilon.
inline constexpr double kTimeEpsilon = static_cast<double>(1e-6f);

// Frame of an instant: seconds * rate, then floor(x + 0.001), or
// ceil(x - 0.001) when rounding up. Results past the 32-bit range saturate;
// NaN gives frame 0.
int32_t secondsToFrame(const double& seconds, double rate, bool roundUp = false);
double frameToSeconds(int32_t frame, double rate);

double msToSeconds(int32_t ms);
// Nearest millisecond, halves away from zero, saturated to 32 bits (NaN: 0).
int32_t secondsToMs(const double& seconds);

bool timeIsValid(const double& x);
bool timeIsMax(const double& x);
bool timeIsLowest(const double& x);
bool timeIsZero(const double& x, bool tolerant = true);

// a when a > b, else b (so b on a tie or when either is NaN).
double timeMax(const double& a, const double& b);
// a when b > a, else b.
double timeMin(const double& a, const double& b);
// hi when lo exceeds hi.
double timeClamp(const double& v, const double& lo, const double& hi);
// fmod; with wrap the result lies in [0, b) for positive b, and a result
// within the tolerance of 0 or b folds to 0.
double timeMod(const double& a, const double& b, bool wrap = false);

// 0 when a and b are within the tolerance, 1 when a is greater, else -1.
int timeCompare(const double& a, const double& b);
bool timeEqual(const double& a, const double& b, bool tolerant = true);
bool timeGreater(const double& a, const double& b, bool tolerant = true);
bool timeGreaterOrEqual(const double& a, const double& b, bool tolerant = true);
bool timeLess(const double& a, const double& b, bool tolerant = true);
bool timeLessOrEqual(const double& a, const double& b, bool tolerant = true);

// Truncates toward zero into a signed 32-bit integer; values past the range
// saturate and NaN gives 0, where a plain cast would be undefined.
int32_t saturateToInt32(double value);
// The same into a signed 64-bit integer (frame counts and indices).
int64_t saturateToInt64(double value);

// Sums, differences and products of 64-bit times and counts read from
// files, held to the int64 range instead of overflowing (which would be
// undefined).
int64_t saturatingAdd(int64_t a, int64_t b);
int64_t saturatingSub(int64_t a, int64_t b);
int64_t saturatingMul(int64_t a, int64_t b);

}  // namespace KYVideoEngine::Core
