// The drop-shadow layer style drawn through a layer's style chain, read back
// from the root's output.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <string>

#include "Render/Effects/GaussianBlurEffect.h"
#include "Render/Graph/DropShadowLayerStyle.h"
#include "Render/Graph/RenderAVLayer.h"
#include "Render/Graph/RenderManager.h"
#include "tests/support/DrawTestRoot.h"
#include "tests/support/GLCallCounter.h"
#include "tests/support/GLTestEnvironment.h"
#include "tests/support/GaussianReference.h"
#include "tests/support/GraphTestTemplate.h"

using namespace KYVideoEngine::Core;
using kytest::DrawTestRoot;
using kytest::Rgba;

namespace {

// Loads a drop shadow onto a white square from JSON, renders the root and checks its pixels and
// the state of the style. shadowedSquare builds the layer and hands back its style, whose offset,
// track and blur the tests then read. A record holds eight numbers; the second is red, and the
// last three are the angle in degrees, the distance and the blur radius. The style takes its
// values from the record of the drawn frame, so offset and radius are read after renderFrame.
class DropShadowDraw : public ::testing::Test {
protected:
    void SetUp() override {
        if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
    }

    // A white 16 by 16 square with its top-left corner at (24, 24) of a 64
    // by 64 root, styled by the JSON text.
    DropShadowLayerStyle* shadowedSquare(DrawTestRoot& t, const std::string& styles) {
        t.solid("white", 16, 16, {255, 255, 255, 255});
        RenderAVLayer* layer = t.layer("white", 24, 24);
        rapidjson::Document json;
        json.Parse(styles.c_str());
        // The template's config lets a style name a data file written with writeData instead of
        // holding the numbers inline.
        layer->load(json, &mTemplate.config());
        EXPECT_EQ(layer->layerStyleCount(), 1u);
        return dynamic_cast<DropShadowLayerStyle*>(layer->layerStyleAt(0));
    }

    kytest::GraphTestTemplate mTemplate;
};

TEST_F(DropShadowDraw, AWhiteSquaresShadowIsItsBlurredAlphaMovedAwayFromTheLight) {
    DrawTestRoot t(64, 64);
    DropShadowLayerStyle* style = shadowedSquare(
        t, R"({"layerStyles": [{"name": "dropShadow/enabled", "data": [0, 0, 0, 0, 1, 0, 10, 3]}]})");
    ASSERT_NE(style, nullptr);
    t.renderFrame(0);
    EXPECT_NEAR(style->offset().tx(), -10.0f, 1e-4f);
    EXPECT_NEAR(style->offset().ty(), 0.0f, 1e-4f);

    const kytest::RgbaImage square = kytest::makePicture(64, 64, [](int x, int y) {
        const bool inside = x >= 24 && x < 40 && y >= 24 && y < 40;
        return inside ? Rgba{255, 255, 255, 255} : Rgba{0, 0, 0, 0};
    });
    const kytest::RgbaImage shadow =
        kytest::gaussianReference(square, gaussianSampleRadius(3), 3.0f, kytest::Colour{0, 0, 0, 1});
    for (int y = 16; y < 48; y += 3) {
        for (int x = 4; x < 48; x += 2) {
            const int s = square.at(x, y)[3];
            // The shadow lies 10 pixels left of the square, so pixel x shows the reference at x +
            // 10.
            const int sh = x + 10 < 64 ? shadow.at(x + 10, y)[3] : 0;
            // The square covers its shadow: with s = 0 the alpha is sh, with s = 255 it is 255
            // whatever the shadow holds.
            const int expected = s + sh * (255 - s) / 255;
            EXPECT_NEAR(t.pixel(x, y)[3], expected, 3) << x << ", " << y;
            if (s == 0 && sh > 0) {
                EXPECT_LE(t.pixel(x, y)[0], 2) << "a black shadow at " << x << ", " << y;
            }
            if (s == 255) {
                EXPECT_TRUE(kytest::rgbaNear(t.pixel(x, y), {255, 255, 255, 255}));
            }
        }
    }
    EXPECT_EQ(t.pixel(45, 32)[3], 0) << "nothing on the lit side";
}

TEST_F(DropShadowDraw, TheOffsetIsWorkedOutOnceWhileAngleAndDistanceStay) {
    // Four entries, of which the string is skipped, leave three records for frames 0 to 2. The
    // first two differ in colour and radius but share angle 0 and distance 10; the last turns the
    // angle to 90.
    mTemplate.writeData(
        "shadow.json",
        "[[0, 0, 0, 0, 1, 0, 10, 3], [0, 1, 0, 0, 1, 0, 10, 6], \"x\", [0, 0, 0, 0, 1, 90, 10, 3]]");
    DrawTestRoot t(64, 64);
    DropShadowLayerStyle* style =
        shadowedSquare(t, R"({"layerStyles": [{"name": "dropShadow/enabled", "data": "shadow.json"}]})");
    ASSERT_NE(style, nullptr);
    ASSERT_EQ(style->track().size(), 3u);
    EXPECT_TRUE(style->isAnimated());
    auto* blur = dynamic_cast<GaussianBlurEffect*>(style->blur());
    ASSERT_NE(blur, nullptr);
    EXPECT_EQ(blur->radiusCount(), 3u) << "one radius per record";
    t.renderFrame(0);
    t.renderFrame(0);
    t.renderFrame(1);
    // Three draws give one computation, since neither a repeated frame nor a new colour and radius
    // changes the offset.
    EXPECT_EQ(style->offsetComputations(), 1u);
    // Read before frame 2 is drawn, whose record has radius 3 again.
    EXPECT_FLOAT_EQ(blur->radius(), 6) << "the blur takes the drawn frame's radius";
    EXPECT_EQ(t.pixel(20, 32)[0], 255) << "a red shadow on frame 1";
    t.renderFrame(2);
    EXPECT_EQ(style->offsetComputations(), 2u);
    EXPECT_NEAR(style->offset().tx(), 0.0f, 1e-4f);
    EXPECT_NEAR(style->offset().ty(), -10.0f, 1e-4f);
    // Frame 7 lies past the three records; the offset of the last one still holds and is not
    // computed again.
    t.renderFrame(7);
    EXPECT_EQ(style->offsetComputations(), 2u);
    {
        kytest::GLCallCounter counter;
        // Earlier frames have already made the programs and other GL objects, so one more frame
        // must create none of any kind.
        t.renderFrame(8, false);
        EXPECT_EQ(counter.links(), 0u);
        for (int kind = 0; kind < kytest::GLCallCounter::kKindCount; ++kind)
            EXPECT_EQ(counter.created(kytest::GLCallCounter::Kind(kind)), 0u) << kind;
    }
}

TEST_F(DropShadowDraw, ACopyHasItsOwnBlurAndStartsFromTheCopiedOffset) {
    DrawTestRoot t(64, 64);
    DropShadowLayerStyle* style = shadowedSquare(
        t, R"({"layerStyles": [{"name": "dropShadow/enabled", "data": [0, 0, 0, 0, 1, 0, 10, 3]}]})");
    ASSERT_NE(style, nullptr);
    t.renderFrame(0);
    auto* layer = dynamic_cast<RenderAVLayer*>(style->owner());
    ASSERT_NE(layer, nullptr);
    std::unique_ptr<RenderLayerStyle> copy(style->clone(layer));
    auto* shadow = dynamic_cast<DropShadowLayerStyle*>(copy.get());
    ASSERT_NE(shadow, nullptr);
    EXPECT_NE(shadow->blur(), style->blur());
    EXPECT_NEAR(shadow->offset().tx(), -10.0f, 1e-4f);
    EXPECT_EQ(shadow->track().size(), 1u);
    EXPECT_EQ(dynamic_cast<GaussianBlurEffect*>(shadow->blur())->radiusCount(), 1u);
    // The next frame has to draw without what release let go. The pixel at (20, 32) lies left of
    // the square, within the shifted shadow's columns 14 to 29.
    style->release();
    t.renderFrame(1);
    EXPECT_GT(t.pixel(20, 32)[3], 0) << "drawn again after a release";
}

TEST_F(DropShadowDraw, ARecordOfAnotherFormIsSkipped) {
    DrawTestRoot t(64, 64);
    DropShadowLayerStyle* style = shadowedSquare(
        t, R"({"layerStyles": [{"name": "dropShadow/enabled", "data": [0, 0, 0, 0, 1, 0, 10]}]})");
    ASSERT_NE(style, nullptr);
    // Seven numbers instead of eight: the style is still created but keeps no record, and the
    // square is drawn as usual.
    EXPECT_TRUE(style->track().empty());
    t.renderFrame(0);
    EXPECT_TRUE(kytest::rgbaNear(t.pixel(30, 30), {255, 255, 255, 255}));
}

}  // namespace
