#include "Render/Audio/ThumbData.h"

#include <algorithm>

namespace KYVideoEngine::Audio {

ThumbData::ThumbData(int64_t entries) {
    ensureSize(entries);
}

void ThumbData::write(const MinMaxValue* values, int64_t first, int64_t count) {
    if (first < 0 || count <= 0 || first > kMaxEntries - count) return;
    resetPeak();
    if (size() < first + count) ensureSize(first + count);
    std::copy(values, values + count, mEntries.begin() + first);
}

void ThumbData::ensureSize(int64_t count) {
    count = std::min(count, kMaxEntries);
    if (count > size()) mEntries.resize(size_t(count));
}

int ThumbData::peak() {
    if (mPeak < 0 && !mEntries.empty()) {
        for (const MinMaxValue& value : mEntries) mPeak = std::max(mPeak, value.peak());
    }
    return mPeak;
}

void ThumbData::rangeOf(int64_t first, int64_t last, MinMaxValue& out) const {
    if (first < 0) {
        out = MinMaxValue::empty();
        return;
    }
    last = std::min(last, size() - 1);
    int minimum = 127;
    int maximum = -128;
    for (int64_t i = first; i <= last; ++i) {
        const MinMaxValue& value = mEntries[size_t(i)];
        minimum = std::min<int>(minimum, value.minimum());
        maximum = std::max<int>(maximum, value.maximum());
    }
    out = minimum < maximum ? MinMaxValue(int8_t(minimum), int8_t(maximum)) : MinMaxValue::empty();
}

}  // namespace KYVideoEngine::Audio
