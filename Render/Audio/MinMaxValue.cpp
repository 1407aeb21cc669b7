/*
 * Squeezes a block's float range into two signed bytes and moves them to and from streams.
 */
#include "Render/Audio/MinMaxValue.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Render/Audio/InputStream.h"
#include "Render/Audio/OutputStream.h"

namespace KYVideoEngine::Audio {

namespace {

int8_t toLevel(float sample) {
    if (std::isnan(sample)) return 0;
    // 0.5 gives 63.5 and so 64; -2.0 gives -254, which is clamped to -128.
    const double scaled = static_cast<double>(sample * 127.0f);
    // The nearest integer, halves to the even one (the default rounding mode).
    return int8_t(std::clamp(std::nearbyint(scaled), -128.0, 127.0));
}

}  // namespace

int MinMaxValue::peak() const {
    // Widened to int first, so a minimum of -128 gives 128, which an int8_t cannot hold.
    return std::max(std::abs(int(mMinimum)), std::abs(int(mMaximum)));
}

void MinMaxValue::setFromRange(const Range<float>& range) {
    int minimum = toLevel(range.start);
    int maximum = toLevel(range.end);
    if (minimum == maximum) {
        // There is no level above 127, so (127, 127) becomes (126, 127).
        if (maximum == 127) {
            --minimum;
        } else {
            ++maximum;
        }
    }
    set(int8_t(minimum), int8_t(maximum));
}

bool MinMaxValue::readFrom(InputStream& input) {
    int8_t bytes[2] = {0, 0};
    // After a short read the value is set all the same, with 0 for bytes that did not come.
    const bool whole = input.read(bytes, 2) == 2;
    set(bytes[0], bytes[1]);
    return whole;
}

bool MinMaxValue::writeTo(OutputStream& output) const {
    const int8_t bytes[2] = {mMinimum, mMaximum};
    return output.write(bytes, 2);
}

}  // namespace KYVideoEngine::Audio
