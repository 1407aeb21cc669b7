#include "Render/Core/TimeFunctions.h"

#include <cmath>
#include <limits>

namespace KYVideoEngine::Core {

namespace {

// Frames derived from seconds count as whole a hair early (rounding down) or
// a hair late (rounding up), so that a time computed as n / rate lands on n.
constexpr double kFrameBias = 0.001;

}  // namespace

int32_t saturateToInt32(double value) {
    if (std::isnan(value)) return 0;
    constexpr double kLow = static_cast<double>(std::numeric_limits<int32_t>::min());
    constexpr double kHigh = static_cast<double>(std::numeric_limits<int32_t>::max());
    if (value <= kLow) return std::numeric_limits<int32_t>::min();
    if (value >= kHigh) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}

int64_t saturateToInt64(double value) {
    if (std::isnan(value)) return 0;
    // -2^63 is exact as a double; 2^63 is the first double past the range.
    constexpr double kLow = -9223372036854775808.0;
    constexpr double kHigh = 9223372036854775808.0;
    if (value <= kLow) return std::numeric_limits<int64_t>::min();
    if (value >= kHigh) return std::numeric_limits<int64_t>::max();
    return static_cast<int64_t>(value);
}

namespace {

int64_t saturated(bool negative) {
    return negative ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
}

}  // namespace

int64_t saturatingAdd(int64_t a, int64_t b) {
    int64_t sum = 0;
    return __builtin_add_overflow(a, b, &sum) ? saturated(b < 0) : sum;
}

int64_t saturatingSub(int64_t a, int64_t b) {
    int64_t difference = 0;
    return __builtin_sub_overflow(a, b, &difference) ? saturated(b > 0) : difference;
}

int64_t saturatingMul(int64_t a, int64_t b) {
    int64_t product = 0;
    return __builtin_mul_overflow(a, b, &product) ? saturated((a < 0) != (b < 0)) : product;
}

int32_t secondsToFrame(const double& seconds, double rate, bool roundUp) {
    const double frames = seconds * rate;
    return saturateToInt32(roundUp ? std::ceil(frames - kFrameBias) : std::floor(frames + kFrameBias));
}

double frameToSeconds(int32_t frame, double rate) {
    return static_cast<double>(frame) / rate;
}

double msToSeconds(int32_t ms) {
    return ms / 1000.0;
}

int32_t secondsToMs(const double& seconds) {
    return saturateToInt32(std::round(seconds * 1000.0));
}

bool timeIsValid(const double& x) {
    return !std::isnan(x);
}

bool timeIsMax(const double& x) {
    return x == std::numeric_limits<double>::max();
}

bool timeIsLowest(const double& x) {
    return x == -std::numeric_limits<double>::max();
}

bool timeIsZero(const double& x, bool tolerant) {
    return tolerant ? std::fabs(x) < kTimeEpsilon : x == 0.0;
}

double timeMax(const double& a, const double& b) {
    return a > b ? a : b;
}

double timeMin(const double& a, const double& b) {
    return b > a ? a : b;
}

double timeClamp(const double& v, const double& lo, const double& hi) {
    const double m = timeMax(v, lo);
    return m > hi ? hi : m;
}

double timeMod(const double& a, const double& b, bool wrap) {
    if (!wrap) return std::fmod(a, b);
    const double r = std::fmod(std::fmod(a, b) + b, b);
    if (timeEqual(r, 0.0, true) || timeEqual(r, b, true)) return 0.0;
    return r;
}

int timeCompare(const double& a, const double& b) {
    const double d = a - b;
    if (std::fabs(d) < kTimeEpsilon) return 0;
    return d > 0 ? 1 : -1;
}

bool timeEqual(const double& a, const double& b, bool tolerant) {
    return tolerant ? std::fabs(a - b) < kTimeEpsilon : a == b;
}

bool timeGreater(const double& a, const double& b, bool tolerant) {
    if (!tolerant) return a > b;
    const double d = a - b;
    return std::fabs(d) >= kTimeEpsilon && d > 0;
}

bool timeGreaterOrEqual(const double& a, const double& b, bool tolerant) {
    if (!tolerant) return a >= b;
    return timeGreater(a, b, true) || std::fabs(a - b) < kTimeEpsilon;
}

bool timeLess(const double& a, const double& b, bool tolerant) {
    if (!tolerant) return a < b;
    const double d = a - b;
    return std::fabs(d) >= kTimeEpsilon && d < 0;
}

bool timeLessOrEqual(const double& a, const double& b, bool tolerant) {
    if (!tolerant) return a <= b;
    return timeLess(a, b, true) || std::fabs(a - b) < kTimeEpsilon;
}

}  // namespace KYVideoEngine::Core
