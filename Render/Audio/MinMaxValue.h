#pragma once

#include <cstdint>

#include "Render/Audio/Range.h"

namespace KYVideoEngine::Audio {

class InputStream;
class OutputStream;

// The lowest and highest level of one block of samples as two signed bytes
// (full scale is 127). The default value is (0, 0); the empty value, a
// minimum above the maximum, is (1, 0).
class MinMaxValue {
public:
    MinMaxValue() = default;
    MinMaxValue(int8_t minimum, int8_t maximum) : mMinimum(minimum), mMaximum(maximum) {}
    static MinMaxValue empty() { return MinMaxValue(1, 0); }

    void set(int8_t minimum, int8_t maximum) {
        mMinimum = minimum;
        mMaximum = maximum;
    }
    int8_t minimum() const { return mMinimum; }
    int8_t maximum() const { return mMaximum; }
    int peak() const;
    // Both ends scaled by 127 to the nearest integer (halves to even),
    // clamped to -128 ... 127, NaN counting as 0. Equal ends are pulled one
    // step apart, so silence stores (0, 1).
    void setFromRange(const Range<float>& range);
    // The two bytes, minimum first.
    bool readFrom(InputStream& input);
    bool writeTo(OutputStream& output) const;

    bool operator==(const MinMaxValue& other) const = default;

private:
    int8_t mMinimum = 0;
    int8_t mMaximum = 0;
};

static_assert(sizeof(MinMaxValue) == 2, "levels are stored and copied as byte pairs");

}  // namespace KYVideoEngine::Audio
