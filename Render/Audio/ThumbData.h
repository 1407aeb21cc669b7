#pragma once

#include <cstdint>
#include <vector>

#include "Render/Audio/MinMaxValue.h"

namespace KYVideoEngine::Audio {

// One channel of a thumbnail: a level pair per thumbnail sample and the
// channel's peak, cached until the levels change.
class ThumbData {
public:
    // The stored form counts entries in 32 bits: a channel never holds more.
    static constexpr int64_t kMaxEntries = INT32_MAX;

    explicit ThumbData(int64_t entries = 0);

    const MinMaxValue& entry(int64_t index) const { return mEntries[size_t(index)]; }
    int64_t size() const { return int64_t(mEntries.size()); }
    const MinMaxValue* data() const { return mEntries.data(); }
    MinMaxValue* data() { return mEntries.data(); }

    // count values from entry first on, growing the channel when needed;
    // nothing when they would reach past kMaxEntries.
    void write(const MinMaxValue* values, int64_t first, int64_t count);
    // Appends (0, 0) entries up to count (at most kMaxEntries).
    void ensureSize(int64_t count);
    void resetPeak() { mPeak = -1; }
    // The largest peak of all entries; -1 for an empty channel.
    int peak();
    // The lowest minimum and highest maximum of entries first to last (cut
    // to the channel); the empty value when there is no such span.
    void rangeOf(int64_t first, int64_t last, MinMaxValue& out) const;

private:
    std::vector<MinMaxValue> mEntries;
    int mPeak = -1;
};

}  // namespace KYVideoEngine::Audio
