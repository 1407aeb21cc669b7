/*
 * Checks how selectors give each character of a text an amount. SelectorRange turns start, end and
 * offset into one amount per character, and SelectorList combines the amounts of several ranges
 * through their mix modes. The remaining tests cover the seeded shuffle, compared with orders
 * stored in a data file, and the sampling of a selector's tracks over time. As with the
 * animations, reading the result through amounts() clears the dirty mark.
 */
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Render/text/animation/SelectorList.h"
#include "Render/text/animation/SelectorRange.h"
#include "tests/support/ParsedJson.h"

using namespace KYVideoEngine::Core;
using kytest::parseJson;

namespace {

// Reads the amounts without an update, so each track contributes its first sample.
std::vector<float> amountsOf(const std::string& selector, unsigned count) {
    const auto doc = parseJson(selector);
    SelectorRange range(doc);
    return range.amounts(count);
}

void expectAmounts(const std::vector<float>& actual, const std::vector<float>& expected,
                   const std::string& what) {
    // The size is asserted first because the loop indexes both vectors. A failed ASSERT leaves
    // only this helper; the calling test goes on to its next case.
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-5f) << what << " [" << i << "]";
}

// One line of the data file: the seed, the number of values, then the values.
struct GoldenOrder {
    uint32_t seed;
    // What the list 0, 1, 2, ... looks like after the shuffle: order[i] is the value that ends up
    // at position i.
    std::vector<float> order;
};

// Orders computed once by an independent implementation of the shuffle
// (tests/data/text/random_order_reference.py).
std::vector<GoldenOrder> goldenOrders() {
    // A file that cannot be opened gives an empty list, not an error, so the caller has to check
    // the size.
    std::ifstream in(KY_SOURCE_DIR "/tests/data/text/random_order.txt");
    std::vector<GoldenOrder> result;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        GoldenOrder golden;
        size_t count = 0;
        fields >> golden.seed >> count;
        // Sized from the count just read, so that the loop below takes exactly that many numbers.
        golden.order.resize(count);
        for (auto& v : golden.order) fields >> v;
        result.push_back(golden);
    }
    return result;
}

}  // namespace

TEST(Selectors, RangeAmountsPerCharacter) {
    // By default start and end are percentages of the text: an end of 50 on 3 characters covers
    // 1.5 of them, hence 1, 0.5, 0. With unit 0 or 2 they count characters, so 0.5 to 2 selects
    // half of the first and all of the second. In the offset case 0..2 of 4 characters moves by 3
    // to 3..5, and only the last character is left inside.
    const struct {
        const char* selector;
        unsigned count;
        std::vector<float> expected;
    } cases[] = {
        {R"({})", 0, {}},
        {R"({})", 1, {1}},
        {R"({})", 4, {1, 1, 1, 1}},
        {R"({"end": {"value": [50]}})", 3, {1, 0.5f, 0}},
        {R"({"start": {"value": [0.5]}, "end": {"value": [2]}, "options": {"unit": 2}})", 3, {0.5f, 1, 0}},
        {R"({"start": {"value": [40]}, "end": {"value": [40]}})", 5, {0, 0, 0, 0, 0}},
        // Start after end selects the same range; the offset moves both ends
        // and is cut at the end of the text.
        {R"({"start": {"value": [50]}, "end": {"value": [0]}})", 2, {1, 0}},
        {R"({"end": {"value": [50]}, "offset": {"value": [75]}})", 4, {0, 0, 0, 1}},
        {R"({"end": {"value": [2]}, "offset": {"value": [-1]}, "options": {"unit": 0}})", 3, {1, 0, 0}},
        {R"({"options": {"amount": {"value": [50]}}})", 2, {0.5f, 0.5f}},
    };
    for (const auto& c : cases) expectAmounts(amountsOf(c.selector, c.count), c.expected, c.selector);
}

TEST(Selectors, ListCombinesWithMixModes) {
    // The first selector sets the amounts unclamped; later ones combine and
    // clamp to [-1, 1].
    const std::string negative = R"({"type": 1, "options": {"amount": {"value": [-100]}}})";
    // On two characters this range gives 1, 0. MODE is a placeholder, and the text is not valid
    // JSON until withMode() fills it in.
    const std::string half = R"({"type": 1, "end": {"value": [50]}, "options": {"mode": {"value": [MODE]}}})";
    auto withMode = [&](int mode) {
        std::string s = half;
        // The search is case-sensitive, so it passes over the key "mode"; 4 is the length of the
        // placeholder.
        s.replace(s.find("MODE"), 4, std::to_string(mode));
        return s;
    };
    // Most cases start from -1, -1 and combine it with 1, 0. Mode 1 adds: 0, -1. Mode 2 scales by
    // one minus the amount: 0, -1. Mode 3 multiplies: -1, 0. Modes 4 and 5 keep the smaller and
    // the larger value. Mode 6 takes the distance, 2 and 1, clamped to 1, 1. The unknown mode 9
    // leaves the amounts alone.
    const struct {
        std::string selectors;
        std::vector<float> expected;
    } cases[] = {
        {"[" + negative + "]", {-1, -1}},
        {R"([{"type": 1, "options": {"amount": {"value": [-300]}}}])", {-3, -3}},
        {"[" + withMode(2) + "]", {0, 1}},
        {"[" + negative + "," + withMode(1) + "]", {0, -1}},
        {"[" + negative + "," + negative + "]", {-1, -1}},
        {"[" + withMode(1) + "," + withMode(1) + "]", {1, 0}},
        {"[" + negative + "," + withMode(2) + "]", {0, -1}},
        {"[" + negative + "," + withMode(3) + "]", {-1, 0}},
        {"[" + negative + "," + withMode(4) + "]", {-1, -1}},
        {"[" + negative + "," + withMode(5) + "]", {1, 0}},
        {"[" + negative + "," + withMode(6) + "]", {1, 1}},
        {"[" + negative + "," + withMode(9) + "]", {-1, -1}},
        {"[]", {1, 1}},
        // Elements that are not range selectors are skipped.
        {R"([{"type": 2}, {"end": {"value": [0]}}, 5, {"type": 1.0}])", {1, 1}},
    };
    for (const auto& c : cases) {
        const auto doc = parseJson(c.selectors);
        SelectorList list(doc);
        expectAmounts(list.amounts(2), c.expected, c.selectors);
    }
    SelectorList empty;
    const auto notAnArray = parseJson(R"({"type": 1})");
    // An object in place of the array adds no selector, even if it would be a valid element.
    empty.load(notAnArray);
    EXPECT_EQ(empty.size(), 0u);
}

TEST(Selectors, RandomOrderMatchesTheIndependentReference) {
    const auto goldens = goldenOrders();
    // Keeps a missing or shortened data file from passing with an empty loop, and makes goldens[0]
    // below valid.
    ASSERT_GE(goldens.size(), 6u);
    for (const auto& golden : goldens) {
        std::vector<float> values(golden.order.size());
        for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<float>(i);
        // Shuffles in place, starting from the identity. The values are whole numbers, so they can
        // be compared exactly.
        SelectorRange::shuffle(values, golden.seed);
        EXPECT_EQ(values, golden.order) << "seed " << golden.seed;
    }

    // Through a selector: the one selected character (index 3 of 10) lands
    // where the seed-7 order puts value 3, on every call and every frame.
    const GoldenOrder& seven = goldens[0];
    // The expectations below belong to seed 7, so that order must stay first in the data file.
    ASSERT_EQ(seven.seed, 7u);
    size_t landing = 0;
    while (seven.order[landing] != 3.0f) ++landing;
    // The seed 7.9 is not an integer and is skipped, which leaves 7. The doubled start and end
    // samples make the selector animated without moving the range.
    const auto doc = parseJson(R"({"start": {"value": [3, 3]}, "end": {"value": [4, 4]},
        "options": {"unit": 2, "random": true, "random_seed": {"value": [7.9, 7]}}})");
    SelectorRange range(doc);
    EXPECT_EQ(range.randomSeed(), 7);
    for (int frame = 0; frame < 3; ++frame) {
        range.update(int64_t{frame});
        // Each call has to shuffle afresh from the seed; continuing from the previous order would
        // move the character on the next frame.
        const auto amounts = range.amounts(10);
        for (size_t i = 0; i < amounts.size(); ++i) EXPECT_EQ(amounts[i], i == landing ? 1.0f : 0.0f) << i;
    }
}

TEST(Selectors, SamplingAndDirtyMarks) {
    const auto doc = parseJson(R"({"start": {"index": 4, "value": [0, 20]}, "end": {"value": [100]},
        "options": {"mode": {"index": 4, "value": [1, 3]}, "amount": {"value": [100, 50]}}})");
    SelectorRange range(doc);
    EXPECT_TRUE(range.isAnimated());
    EXPECT_TRUE(range.isDirty());
    range.amounts(1);
    EXPECT_FALSE(range.isDirty());

    // Start is halfway between 0 at frame 4 and 20 at frame 5. The amount track begins at frame 0
    // and has been holding 50 since frame 1.
    range.update(4.5);
    EXPECT_FLOAT_EQ(range.start(), 10.0f);
    EXPECT_FLOAT_EQ(range.amount(), 50.0f);
    EXPECT_EQ(range.mixMode(), BaseSelector::Add);  // the mode switches at whole frames
    EXPECT_TRUE(range.isDirty());
    range.update(5.0);
    EXPECT_EQ(range.mixMode(), BaseSelector::Multiply);
    range.amounts(1);
    // Frame 9 holds the same last samples as 5.0, so nothing becomes dirty.
    range.update(int64_t{9});
    EXPECT_FALSE(range.isDirty());
    range.update(int64_t{0});
    EXPECT_TRUE(range.isDirty());
    EXPECT_FLOAT_EQ(range.start(), 0.0f);

    // Only the seed has several samples: not animated, the seed stays.
    const auto seedOnly = parseJson(R"({"options": {"random": true, "random_seed": {"value": [1, 2, 3]},
        "mode": 3, "unit": "x"}})");
    SelectorRange still(seedOnly);
    EXPECT_FALSE(still.isAnimated());
    still.update(int64_t{2});
    EXPECT_EQ(still.randomSeed(), 1);
    EXPECT_EQ(still.mixMode(), BaseSelector::Add);
    EXPECT_EQ(still.unit(), 1);

    // A repeated key refills its samples and keeps its start frame.
    const auto repeated = parseJson(R"({"start": {"index": 3, "value": [1]}, "start": {"value": [5, 6]}})");
    SelectorRange again(repeated);
    EXPECT_FLOAT_EQ(again.start(), 5.0f);
    // The second "start" has no index, so frame 3 from the first one still applies: 5 belongs to
    // frame 3 and 6 to frame 4.
    again.update(int64_t{4});
    EXPECT_FLOAT_EQ(again.start(), 6.0f);
}
