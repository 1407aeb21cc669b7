/*
 * Turns a range given in percent or characters into one amount per character. The constructor
 * fills the tracks from JSON and decides whether the selector is animated; update then moves the
 * tracks to a frame and marks the selector dirty on a change, and amounts computes from the
 * current values and clears that mark. A seeded shuffle can finally reorder the computed amounts,
 * without changing the amounts themselves.
 */
#include "Render/text/animation/SelectorRange.h"

#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <utility>

#include "Render/Core/JsonReader.h"
#include "Render/Core/MathUtils.h"

namespace KYVideoEngine::Core {
namespace {

// Seeds are read as floats and truncated toward zero, held to 32 bits.
std::optional<int32_t> readSeedSample(const rapidjson::Value& v) {
    if (!isJsonFloat(v)) return std::nullopt;
    const float f = static_cast<float>(v.GetDouble());
    if (std::isnan(f)) return std::nullopt;
    constexpr float lo = static_cast<float>(std::numeric_limits<int32_t>::min());
    if (f <= lo) return std::numeric_limits<int32_t>::min();
    // The largest 32-bit integer has no exact float, so the bound is -lo, exactly 2147483648; a
    // float at or above it would overflow the cast below.
    if (f >= -lo) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::trunc(f));
}

template <typename T, typename Reader>
void readTrack(TrackedValue<T>& value, const rapidjson::Value& object, Reader&& reader) {
    value.track.read(object, reader);
    value.takeFirst();
}

}  // namespace

SelectorRange::SelectorRange(const rapidjson::Value& selector) : BaseSelector(kType) {
    // Anything but an object keeps the defaults, 0 to 100 percent at amount 100, which select
    // every character fully.
    if (selector.IsObject()) {
        for (auto m = selector.MemberBegin(); m != selector.MemberEnd(); ++m) {
            if (m->name == "options") {
                if (m->value.IsObject()) readOptions(m->value);
                continue;
            }
            if (!m->value.IsObject()) continue;
            if (m->name == "start") {
                readTrack(mStart, m->value, readNumberSample);
            } else if (m->name == "end") {
                readTrack(mEnd, m->value, readNumberSample);
            } else if (m->name == "offset") {
                readTrack(mOffset, m->value, readNumberSample);
            }
        }
    }
    // The seed track does not make a selector animated.
    mAnimated = mStart.multiSample() || mEnd.multiSample() || mOffset.multiSample() || mMode.multiSample() ||
                mAmount.multiSample();
}

// Members may come in any order, and a plain value of the wrong JSON type leaves the default in
// place.
void SelectorRange::readOptions(const rapidjson::Value& options) {
    for (auto m = options.MemberBegin(); m != options.MemberEnd(); ++m) {
        const auto& v = m->value;
        if (m->name == "unit") {
            if (v.IsInt()) mUnit = v.GetInt();
        } else if (m->name == "basis") {
            if (v.IsInt()) mBasis = v.GetInt();
        } else if (m->name == "random") {
            if (v.IsBool()) mRandom = v.GetBool();
        } else if (!v.IsObject()) {
            // "mode", "amount" and "random_seed" are always tracks.
            continue;
        } else if (m->name == "mode") {
            readTrack(mMode, v, readIntSample);
        } else if (m->name == "amount") {
            readTrack(mAmount, v, readNumberSample);
        } else if (m->name == "random_seed") {
            readTrack(mRandomSeed, v, readSeedSample);
        }
    }
}

void SelectorRange::update(int64_t frame) {
    // Without an animated track the values set at construction stay, and the selector is dirty
    // only until the first call of amounts.
    if (!mAnimated) return;
    bool changed = mStart.update(frame);
    // Each update stands left of the || so that it runs even after an earlier change; the other
    // way round, short-circuiting would leave later tracks on an old frame.
    changed = mEnd.update(frame) || changed;
    changed = mOffset.update(frame) || changed;
    changed = mMode.update(frame) || changed;
    changed = mAmount.update(frame) || changed;
    // The seed matters only to the shuffle, so with shuffling off its track must not mark the
    // selector dirty.
    if (mRandom) changed = mRandomSeed.update(frame) || changed;
    if (changed) mDirty = true;
}

void SelectorRange::update(double frame) {
    if (!mAnimated) return;
    bool changed = mStart.update(frame);
    changed = mEnd.update(frame) || changed;
    changed = mOffset.update(frame) || changed;
    // The mode switches at whole frames only.
    changed = mMode.updateUnblended(frame) || changed;
    changed = mAmount.update(frame) || changed;
    if (mRandom) changed = mRandomSeed.update(frame) || changed;
    if (changed) mDirty = true;
}

std::vector<float> SelectorRange::amounts(unsigned count) {
    mDirty = false;
    std::vector<float> result(count, 0.0f);
    if (count == 0) return result;
    const float a = mAmount.current / 100.0f;
    const bool percent = mUnit == 1;
    const float divisor = percent ? 100.0f : 1.0f;
    const float from = (mStart.current + mOffset.current) / divisor;
    const float to = (mEnd.current + mOffset.current) / divisor;
    // Start and end may be crossed; ordering them makes 75 to 25 select the same characters as 25
    // to 75.
    const float lo = minf(from, to);
    const float hi = maxf(from, to);
    const float w = percent ? 1.0f / static_cast<float>(count) : 1.0f;
    // Character i covers c0 to c1 and gets the share of it that the range covers. With 25 to 75
    // percent over three characters, w is 1/3: the first gets (0.333 - 0.25) / 0.333 = 0.25, the
    // middle one 1 and the last 0.25, each times a.
    for (unsigned i = 0; i < count; ++i) {
        const float c0 = w * static_cast<float>(i);
        const float c1 = w * static_cast<float>(i + 1);
        if (c0 < lo && lo < c1) {
            // The hi - lo limit serves a range that begins and ends within one character: 40 to 60
            // percent of a single character gives 0.2, not 0.6.
            result[i] = minf(c1 - lo, hi - lo) / w * a;
        } else if (c0 < hi && hi < c1) {
            result[i] = minf(hi - c0, hi - lo) / w * a;
        } else if (lo >= c1 || c0 >= hi) {
            result[i] = 0.0f;
        } else {
            result[i] = a;
        }
    }
    // A negative seed wraps modulo 2^32, so -1 seeds the engine with 4294967295.
    if (mRandom) shuffle(result, static_cast<uint32_t>(mRandomSeed.current));
    return result;
}

void SelectorRange::shuffle(std::vector<float>& values, uint32_t seed) {
    std::mt19937 engine(seed);
    constexpr uint32_t kMax = 4294967295u;
    for (size_t i = 1; i < values.size(); ++i) {
        const uint32_t m = static_cast<uint32_t>(i + 1);
        uint32_t r = 0;
        do {
            r = static_cast<uint32_t>(engine());
        } while (!(r / m < kMax / m || kMax % m == m - 1));
        const size_t j = r % m;
        if (j != i) std::swap(values[i], values[j]);
    }
}

}  // namespace KYVideoEngine::Core
