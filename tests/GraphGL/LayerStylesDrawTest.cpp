// The stroke and colour-overlay styles drawn through a layer's style chain,
// read back from the root's output.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>

#include "Render/Graph/ColorOverlayLayerStyle.h"
#include "Render/Graph/RenderAVLayer.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Graph/StrokeLayerStyle.h"
#include "tests/support/DrawTestRoot.h"
#include "tests/support/GLCallCounter.h"
#include "tests/support/GLTestEnvironment.h"
#include "tests/support/GraphTestTemplate.h"

using namespace KYVideoEngine::Core;
using kytest::DrawTestRoot;
using kytest::Rgba;
using kytest::rgbaNear;

namespace {

constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kGreen{0, 255, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};
constexpr Rgba kClear{0, 0, 0, 0};

class LayerStylesDraw : public ::testing::Test {
protected:
    void SetUp() override {
        if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
    }

    // A 16 by 16 blue square with its top-left corner at (8, 8) of a 32 by
    // 32 root, styled by the JSON text (whose data files come from the
    // template folder's "datas/").
    RenderAVLayer* styledSquare(DrawTestRoot& t, const std::string& styles) {
        t.solid("blue", 16, 16, kBlue);
        RenderAVLayer* layer = t.layer("blue", 8, 8);
        rapidjson::Document json;
        json.Parse(styles.c_str());
        layer->load(json, &mTemplate.config());
        return layer;
    }

    // Per-frame records are read from a data file.
    void writeData(const std::string& name, const std::string& records) {
        mTemplate.writeData(name, records);
    }

private:
    kytest::GraphTestTemplate mTemplate;
};

TEST_F(LayerStylesDraw, AStrokeRingsTheSquareAtItsWidthAndPosition) {
    // Columns along row 16; the square's left edge lies at x = 8.
    const struct {
        int position;
        float width;
        int column;
        Rgba expected;
    } cases[] = {
        // Centred, 4 wide: 2 pixels to each side of the edge.
        {3, 4, 5, kClear},
        {3, 4, 7, kRed},
        {3, 4, 9, kRed},
        {3, 4, 11, kBlue},
        // Outside, 3 wide: the square stays as it is.
        {1, 3, 3, kClear},
        {1, 3, 6, kRed},
        {1, 3, 9, kBlue},
        // Inside, 3 wide: nothing outside the opaque pixels.
        {2, 3, 6, kClear},
        {2, 3, 9, kRed},
        {2, 3, 12, kBlue},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "position " << c.position << ", column " << c.column);
        DrawTestRoot t(32, 32);
        styledSquare(t, R"({"layerStyles": [{"name": "frameFX/enabled", "data": [0, 1, 0, 0, 1, )" +
                            std::to_string(c.width) + ", " + std::to_string(c.position) + "]}]}");
        t.renderFrame();
        EXPECT_TRUE(rgbaNear(t.pixel(c.column, 16), c.expected));
        // The same on the right edge (x = 24), mirrored.
        EXPECT_TRUE(rgbaNear(t.pixel(31 - c.column, 16), c.expected));
    }
}

TEST_F(LayerStylesDraw, AStrokeRebuildsItsProgramOnlyForANewBlendMode) {
    DrawTestRoot t(32, 32);
    writeData("stroke.json", "[[0, 1, 0, 0, 1, 4, 3], [3, 1, 0, 0, 1, 4, 3], [3, 0, 1, 0, 1, 4, 3]]");
    styledSquare(t, R"({"layerStyles": [{"name": "frameFX/enabled", "data": "stroke.json"}]})");
    t.renderFrame(0);
    kytest::GLCallCounter counter;
    t.renderFrame(0);
    EXPECT_EQ(counter.links(), 0u);
    t.renderFrame(1);
    EXPECT_EQ(counter.links(), 1u);
    t.renderFrame(2);
    EXPECT_EQ(counter.links(), 1u);
    // Multiply over nothing below: the stroke colour itself.
    EXPECT_TRUE(rgbaNear(t.pixel(7, 16), kGreen));
}

TEST_F(LayerStylesDraw, TheColourOverlayKeepsTheBlendModeOfItsFirstFrame) {
    DrawTestRoot t(32, 32);
    t.solid("red", 32, 32, kRed);
    t.layer("red");
    // Frame 0 Normal green, frame 1 Multiply blue (which over red would be
    // black).
    writeData("overlay.json", "[[0, 0, 1, 0, 1], [3, 0, 0, 1, 1]]");
    styledSquare(t, R"({"layerStyles": [{"name": "solidFill/enabled", "data": "overlay.json"}]})");
    t.renderFrame(0);
    EXPECT_TRUE(rgbaNear(t.pixel(16, 16), kGreen));
    t.renderFrame(1);
    EXPECT_TRUE(rgbaNear(t.pixel(16, 16), kBlue));
    // Around the square the picture below stays.
    EXPECT_TRUE(rgbaNear(t.pixel(2, 2), kRed));
}

TEST_F(LayerStylesDraw, AnOutsideStrokeKeepsWhatTheStylesBeforeItDrew) {
    DrawTestRoot t(32, 32);
    // The overlay (order 2) runs before the stroke (order 9) whatever the
    // order in the file.
    styledSquare(t, R"({"layerStyles": [{"name": "frameFX/enabled", "data": [0, 1, 0, 0, 1, 3, 1]},
        {"name": "solidFill/enabled", "data": [0, 0, 1, 0, 1]}]})");
    t.renderFrame();
    EXPECT_TRUE(rgbaNear(t.pixel(16, 16), kGreen));
    EXPECT_TRUE(rgbaNear(t.pixel(9, 16), kGreen));
    EXPECT_TRUE(rgbaNear(t.pixel(6, 16), kRed));
    EXPECT_TRUE(rgbaNear(t.pixel(2, 16), kClear));
}

TEST_F(LayerStylesDraw, AStyledLayerAppliesItsOpacityOnce) {
    DrawTestRoot t(32, 32);
    RenderAVLayer* layer =
        styledSquare(t, R"({"layerStyles": [{"name": "solidFill/enabled", "data": [0, 0, 1, 0, 1]}]})");
    layer->setOpacityAt(0.5f, 0);
    t.renderFrame();
    EXPECT_TRUE(rgbaNear(t.pixel(16, 16), {0, 255, 0, 128}));
    // Transparent pixels of the chain stay transparent.
    EXPECT_TRUE(rgbaNear(t.pixel(2, 2), kClear));
}

}  // namespace
