// The key effects' chroma and setters, without a GL context.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Render/Core/Color.h"
#include "Render/Effects/ChromaKeyEffect.h"
#include "Render/Effects/KeyChroma.h"
#include "Render/Effects/MultipleColorKeyEffect.h"
#include "tests/support/ParsedJson.h"

using namespace KYVideoEngine::Core;

namespace {

// The expected figures are rounded to six decimals, hence the tolerance.
void expectChroma(const Vec2& chroma, float cb, float cr) {
    EXPECT_NEAR(chroma.x(), cb, 1e-5f);
    EXPECT_NEAR(chroma.y(), cr, 1e-5f);
}

TEST(KeySettings, ChromaIsStudioRangeBt709AndIgnoresAlpha) {
    // Neutral chroma is 128/255 = 0.501961. Green's luma weight of 0.7152 lowers the first
    // component by 0.7152 / 1.8556 * 224 / 255 = 0.338572, which leaves 0.163389; with 1.5748 as
    // the divisor the second drops by 0.398942 to 0.103019.
    expectChroma(keyChroma(Color(0, 1, 0, 1)), 0.163389f, 0.103019f);
    expectChroma(keyChroma(Color(0, 1, 0, 0)), 0.163389f, 0.103019f);
    for (float grey : {0.0f, 0.5f, 1.0f})
        expectChroma(keyChroma(Color(grey, grey, grey, 1)), 0.501961f, 0.501961f);
    // Green's distance from every grey: the default key passes white and black.
    const Vec2 green = keyChroma(Color(0, 1, 0, 1));
    const Vec2 grey = keyChroma(Color(1, 1, 1, 1));
    EXPECT_NEAR(std::hypot(green.x() - grey.x(), green.y() - grey.y()), 0.523245f, 1e-5f);
}

TEST(KeySettings, TheChromaKeySettersClampAndTheDefaultsKeyGreen) {
    ChromaKeyEffect key(nullptr);
    EXPECT_EQ(key.keyColor(), Color(0, 1, 0, 1));
    expectChroma(key.keyChroma(), 0.163389f, 0.103019f);
    EXPECT_FLOAT_EQ(key.similarity(), 150);
    EXPECT_FLOAT_EQ(key.smoothness(), 70);
    EXPECT_FLOAT_EQ(key.spillReduce(), 300);
    EXPECT_EQ(key.matchName(), "") << "made directly, before a definition loads";
    // The three bands share the range 1 to 1000. NaN has to end at the lower bound; it compares
    // false with both limits, so a clamp made of plain comparisons could let it through.
    const struct {
        float value;
        float stored;
    } bands[] = {{0, 1}, {5000, 1000}, {250, 250}, {NAN, 1}};
    for (const auto& c : bands) {
        key.setSimilarity(c.value);
        key.setSmoothness(c.value);
        key.setSpillReduce(c.value);
        EXPECT_FLOAT_EQ(key.similarity(), c.stored) << c.value;
        EXPECT_FLOAT_EQ(key.smoothness(), c.stored) << c.value;
        EXPECT_FLOAT_EQ(key.spillReduce(), c.stored) << c.value;
    }
    // The two edge settings have their own range, 0 to 10, and may be zero, unlike the bands.
    key.setEdgeFeather(12);
    EXPECT_FLOAT_EQ(key.edgeFeather(), 10);
    key.setEdgeFeather(-3);
    EXPECT_FLOAT_EQ(key.edgeFeather(), 0);
    key.setEdgeThin(2.5f);
    EXPECT_FLOAT_EQ(key.edgeThin(), 2.5f);
    key.setEdgeThin(11);
    EXPECT_FLOAT_EQ(key.edgeThin(), 10);
    key.setKeyColor(Color(0, 0, 1, 0.5f));
    // Setting the colour also renews the stored chroma, and the alpha of 0.5 has no effect on it.
    expectChroma(key.keyChroma(), keyChroma(Color(0, 0, 1, 1)).x(), keyChroma(Color(0, 0, 1, 1)).y());
}

TEST(KeySettings, ALoadedKeyAnswersItsDefinitionsName) {
    ChromaKeyEffect key(nullptr);
    key.load(kytest::parseJson(R"({"name": "ZU_Chroma_Key", "data": []})"), nullptr);
    EXPECT_EQ(key.matchName(), "ZU_Chroma_Key");
    ChromaKeyEffect copy(key);
    EXPECT_EQ(copy.matchName(), "ZU_Chroma_Key");
}

TEST(KeySettings, TheMultipleKeyKeepsThreeColoursAndFillsTheRestWithNoKey) {
    MultipleColorKeyEffect key(nullptr);
    ASSERT_EQ(key.keyColors().size(), 1u);
    expectChroma(key.keyChromas()[0], 0.163389f, 0.103019f);
    // Unused slots hold (9, 9). The chroma of a colour with components from 0 to 1 stays within 0
    // to 1, so such a slot is far from all of them.
    expectChroma(key.keyChromas()[1], 9, 9);
    expectChroma(key.keyChromas()[2], 9, 9);
    // This effect has a name before any definition loads, whereas the single-colour key answers an
    // empty one.
    EXPECT_EQ(key.matchName(), "ZU_MULTIPLE_COLOR_KEY");

    const std::vector<Color> four = {Color(1, 0, 0, 1), Color(0, 1, 0, 1), Color(0, 0, 1, 1),
                                     Color(1, 1, 0, 1)};
    key.setKeyColors(four);
    // The fourth colour is dropped; the first three keep their order.
    ASSERT_EQ(key.keyColors().size(), 3u);
    EXPECT_EQ(key.keyColors()[2], Color(0, 0, 1, 1));
    for (size_t i = 0; i < 3; ++i) {
        expectChroma(key.keyChromas()[i], keyChroma(four[i]).x(), keyChroma(four[i]).y());
    }
    key.setKeyColors({Color(1, 0, 1, 1)});
    ASSERT_EQ(key.keyColors().size(), 1u) << "a new list replaces the old";
    expectChroma(key.keyChromas()[1], 9, 9);
    expectChroma(key.keyChromas()[2], 9, 9);
    // An empty list is accepted and clears every slot; the default green does not come back.
    key.setKeyColors({});
    EXPECT_TRUE(key.keyColors().empty());
    expectChroma(key.keyChromas()[0], 9, 9);

    key.setSimilarity(0);
    key.setEdgeFeather(12);
    key.setEdgeThin(-1);
    EXPECT_FLOAT_EQ(key.similarity(), 1);
    EXPECT_FLOAT_EQ(key.edgeFeather(), 10);
    EXPECT_FLOAT_EQ(key.edgeThin(), 0);
    MultipleColorKeyEffect copy(key);
    EXPECT_FLOAT_EQ(copy.edgeFeather(), 10);
    // The copy takes over the emptied list and does not start again from the default green.
    EXPECT_TRUE(copy.keyColors().empty());
}

}  // namespace
