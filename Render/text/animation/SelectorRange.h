#pragma once

#include <rapidjson/document.h>

#include <cstdint>
#include <vector>

#include "Render/text/animation/BaseSelector.h"
#include "Render/text/animation/TrackedValue.h"

namespace KYVideoEngine::Core {

// Selects the characters between a start and an end (percent of the text, or
// characters), both moved by an offset, with fractional amounts for the
// characters on which the range begins and ends, all scaled by an amount in
// percent. Every parameter is a baked track; the amounts can be put in a
// seeded random order.
class SelectorRange : public BaseSelector {
public:
    static constexpr int32_t kType = 1;

    explicit SelectorRange(const rapidjson::Value& selector);

    void update(int64_t frame) override;
    void update(double frame) override;
    bool isDirty() const override { return mDirty; }
    MixMode mixMode() const override { return static_cast<MixMode>(mMode.current); }
    // Clears the dirty mark. Recomputed on every call.
    std::vector<float> amounts(unsigned count) override;

    // Puts values in the order that a seed gives: a 32-bit Mersenne Twister
    // seeded with it drives a front-to-back swap shuffle. The same seed and
    // length always give the same order; stored projects rely on it.
    static void shuffle(std::vector<float>& values, uint32_t seed);

    bool isAnimated() const { return mAnimated; }
    int32_t unit() const { return mUnit; }
    int32_t basis() const { return mBasis; }
    bool isRandom() const { return mRandom; }
    float start() const { return mStart.current; }
    float end() const { return mEnd.current; }
    float offset() const { return mOffset.current; }
    float amount() const { return mAmount.current; }
    int32_t randomSeed() const { return mRandomSeed.current; }

private:
    void readOptions(const rapidjson::Value& options);

    bool mAnimated = false;
    bool mDirty = true;
    // 1: percent of the text; any other value: characters.
    int32_t mUnit = 1;
    // Kept with the selector; amounts are always per character.
    int32_t mBasis = 1;
    bool mRandom = false;
    TrackedValue<float> mStart{0.0f};
    TrackedValue<float> mEnd{100.0f};
    TrackedValue<float> mOffset{0.0f};
    TrackedValue<int32_t> mMode{Add};
    TrackedValue<float> mAmount{100.0f};
    TrackedValue<int32_t> mRandomSeed{0};
};

}  // namespace KYVideoEngine::Core
