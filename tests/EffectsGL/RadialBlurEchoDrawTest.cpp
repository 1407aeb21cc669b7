// The radial blur and the shape echo drawn on llvmpipe.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Render/Effects/CCRadialBlur.h"
#include "Render/Effects/ShapeEcho.h"
#include "tests/support/DefinitionValues.h"
#include "tests/support/EffectDefinition.h"
#include "tests/support/EffectFixture.h"
#include "tests/support/GLTestEnvironment.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ParsedJson.h"

using namespace KYVideoEngine::Core;
using kytest::colourParameter;
using kytest::DefinitionParameter;
using kytest::numberParameter;
using kytest::pointParameter;

namespace {

// A picture with a different colour at every pixel, partly transparent.
kytest::RgbaImage varied(int width, int height, uint8_t alpha = 255) {
    return kytest::makePicture(width, height, [alpha](int x, int y) {
        // Since 7 is odd, x * 7 repeats only after 256 columns, and the same holds for rows, so
        // red and green alone identify a pixel in pictures up to 256 on a side.
        return kytest::Rgba{static_cast<uint8_t>(x * 7 % 256), static_cast<uint8_t>(y * 7 % 256),
                            static_cast<uint8_t>((x * y) % 256), alpha};
    });
}

class RadialBlurEchoDraw : public ::testing::Test {
protected:
    void SetUp() override {
        if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
        mLayer = mFixture.addLayer("owner");
    }

    // Loaded without a config, so the definition has to carry its values itself.
    template <class Effect>
    std::unique_ptr<Effect> defined(const std::string& definition) {
        auto effect = std::make_unique<Effect>(mLayer);
        effect->load(kytest::parseJson(definition), nullptr);
        return effect;
    }
    // Wraps the parameters in JSON under the effect's own match name and passes that to the
    // overload above.
    template <class Effect>
    std::unique_ptr<Effect> defined(const std::vector<DefinitionParameter>& parameters) {
        return defined<Effect>(kytest::definitionJson(Effect::kMatchName, parameters));
    }

    kytest::RgbaImage drawn(RenderEffect& effect, const kytest::RgbaImage& picture, int64_t frame = 0,
                            bool bottomUp = false) {
        return mFixture.render(effect, mFixture.texture(picture, bottomUp), frame);
    }

    kytest::EffectFixture mFixture{32, 32};
    kytest::FixtureLayer* mLayer = nullptr;
};

// The centre, parameter 4, is the middle of the 32 by 32 fixture; the expectations about distance
// from (16, 16) rely on it.
std::vector<DefinitionParameter> blur(double type, double amount, double quality = 10) {
    return {numberParameter(1, type), numberParameter(2, amount), numberParameter(3, quality),
            pointParameter(4, 16, 16)};
}

TEST_F(RadialBlurEchoDraw, RadialBlurLeavesThePictureWhereThereIsNothingToBlur) {
    const kytest::RgbaImage picture = varied(32, 32, 200);
    // Types 1 and 5 have an amount of 0. Types 4 and 9 have to leave the picture alone in spite of
    // an amount of 90.
    for (const auto& parameters : {blur(1, 0), blur(4, 90), blur(9, 90), blur(5, 0)}) {
        auto effect = defined<CCRadialBlur>(parameters);
        EXPECT_TRUE(kytest::picturesNear(drawn(*effect, picture), picture, 1)) << effect->blurType();
    }
    // A bottom-up input comes out upright.
    auto effect = defined<CCRadialBlur>(blur(4, 0));
    EXPECT_TRUE(kytest::picturesNear(drawn(*effect, picture, 0, true), picture, 1));
}

TEST_F(RadialBlurEchoDraw, RadialZoomTakesTheAmountsSizeAndKeepsTheCentre) {
    const kytest::RgbaImage picture = varied(32, 32);
    auto in = defined<CCRadialBlur>(blur(1, 200, 100));
    auto out = defined<CCRadialBlur>(blur(1, -200, 100));
    const kytest::RgbaImage zoomed = drawn(*in, picture);
    // The sign of the amount must make no difference at all, hence tolerance 0.
    EXPECT_TRUE(kytest::picturesNear(drawn(*out, picture), zoomed, 0));
    // Without this, two effects that both left the picture unchanged would pass the comparison
    // above.
    EXPECT_GT(zoomed.meanAbsDiff(picture), 5.0);
    // The pixels whose reach is below one pixel keep their colour.
    for (int xy : {15, 16}) {
        // The centres of these pixels, 15.5 and 16.5, lie about 0.7 pixels from the blur's centre.
        EXPECT_TRUE(kytest::rgbaNear(kytest::pixelOf(zoomed, xy, xy), kytest::pixelOf(picture, xy, xy), 1));
    }
}

TEST_F(RadialBlurEchoDraw, RadialFadingTypesKeepAnOpaquePictureOpaque) {
    const kytest::RgbaImage picture = varied(32, 32);
    for (int type : {2, 7}) {
        auto effect = defined<CCRadialBlur>(blur(type, 60, 50));
        const kytest::RgbaImage out = drawn(*effect, picture);
        // Inside the inscribed circle every sample stays in the picture.
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                // Distances run from pixel centres, hence the 0.5. Radius 15 stays one pixel
                // inside the circle that touches the picture's edges; outside it, samples may
                // leave the picture and fade.
                if (std::hypot(x + 0.5 - 16, y + 0.5 - 16) > 15) continue;
                ASSERT_EQ(kytest::pixelOf(out, x, y)[3], 255) << type << " at " << x << ", " << y;
            }
        }
        EXPECT_GT(out.meanAbsDiff(picture), 1.0) << type;
    }
}

TEST_F(RadialBlurEchoDraw, RadialQualityOutsideItsRangeDrawsAtItsEnds) {
    const kytest::RgbaImage picture = varied(32, 32);
    const auto at = [&](double quality) {
        // The temporary effect lives until the end of the full expression, so it is still there
        // while it is drawn.
        return drawn(*defined<CCRadialBlur>(blur(6, 30, quality)), picture);
    };
    EXPECT_TRUE(kytest::picturesNear(at(0), at(1), 0));
    EXPECT_TRUE(kytest::picturesNear(at(-8), at(1), 0));
    EXPECT_TRUE(kytest::picturesNear(at(1e4), at(100), 0));
    // The two ends have to differ, or the comparisons above would prove nothing about where a
    // value is held.
    EXPECT_FALSE(kytest::picturesNear(at(100), at(1), 0));
}

TEST_F(RadialBlurEchoDraw, RadialRebuildsForATypeChangeOnly) {
    auto effect = defined<CCRadialBlur>(R"({"name":"CC Radial Blur","data":[
        {"param_index":1,"type":5,"frames":4,"value":[1,1,5,5]},
        {"param_index":2,"type":5,"frames":4,"value":[10,20,30,40]}]})");
    const kytest::RgbaImage picture = varied(32, 32);
    // The amount changes in each of the first four frames but the type only at frame 2, which
    // makes two builds. Frames 4 and 5 lie past the tracks and keep the last values, so they add
    // none.
    for (int64_t frame = 0; frame < 6; ++frame) drawn(*effect, picture, frame);
    EXPECT_EQ(effect->programBuilds(), 2);
    EXPECT_EQ(effect->blurType(), 5);
}

// One circle of radius 10 about (16, 16) with a red stroke of width 10 and
// the background hidden.
std::vector<DefinitionParameter> strokedCircle() {
    // The inverted test replaces entries by position: index 3 is parameter 6 and index 8 is
    // parameter 15. Adding or moving an entry here shifts those.
    return {numberParameter(1, 1),     numberParameter(2, 10),
            pointParameter(4, 16, 16), numberParameter(6, 0),
            numberParameter(7, 1),     numberParameter(9, 0),
            numberParameter(13, 10),   colourParameter(14, "[1,0,0,1]"),
            numberParameter(15, 100),  numberParameter(18, 1)};
}

// The pixel at distance r from (16, 16) along +x.
kytest::Rgba alongX(const kytest::RgbaImage& out, int r) {
    // The picture has to be wider than 16 + r, which is why the stroke test uses 64 columns to
    // reach r = 40.
    return kytest::pixelOf(out, 16 + r, 16);
}

TEST_F(RadialBlurEchoDraw, EchoStrokeIsAHardBandOutsideTheShape) {
    kytest::EffectFixture wide(64, 32);
    kytest::FixtureLayer* layer = wide.addLayer("owner");
    ShapeEcho echo(layer);
    echo.load(kytest::parseJson(kytest::definitionJson(ShapeEcho::kMatchName, strokedCircle())), nullptr);
    const kytest::RgbaImage out =
        wide.render(echo, wide.texture(kytest::solidPicture(64, 32, {0, 0, 255, 255})));
    EXPECT_TRUE(kytest::rgbaNear(alongX(out, 3), {0, 0, 255, 255}));
    // The band runs from radius 10 to 20, and these three distances lie well inside it, so the
    // softness or exact place of its edges does not matter.
    for (int r : {12, 15, 18}) EXPECT_TRUE(kytest::rgbaNear(alongX(out, r), {255, 0, 0, 255})) << r;
    EXPECT_EQ(alongX(out, 24)[3], 0);
    EXPECT_EQ(alongX(out, 40)[3], 0);

    // Inverted: the shape is a hole and the picture shows around it.
    std::vector<DefinitionParameter> inverted = strokedCircle();
    inverted[3] = numberParameter(6, 1);
    inverted[8] = numberParameter(15, 0);
    ShapeEcho hole(layer);
    hole.load(kytest::parseJson(kytest::definitionJson(ShapeEcho::kMatchName, inverted)), nullptr);
    const kytest::RgbaImage holed =
        wide.render(hole, wide.texture(kytest::solidPicture(64, 32, {0, 0, 255, 255})));
    // Distance 3 is inside the circle, now the hole, and 24 is outside it, where the picture is
    // expected: the reverse of the first half.
    EXPECT_EQ(alongX(holed, 3)[3], 0);
    EXPECT_TRUE(kytest::rgbaNear(alongX(holed, 24), {0, 0, 255, 255}));
}

TEST_F(RadialBlurEchoDraw, EchoZeroIsDrawnLastAndFadedEchoesVanish) {
    // Echo k moves 20 pixels left per step, at full size; nothing about it.
    const kytest::RgbaImage picture = kytest::makePicture(128, 32, [](int x, int) {
        // Red is twice the column, so a pixel's colour tells which column of the picture it was
        // taken from.
        return kytest::Rgba{static_cast<uint8_t>(x * 2), 0, 0, 255};
    });
    kytest::EffectFixture wide(128, 32);
    kytest::FixtureLayer* layer = wide.addLayer("owner");
    const auto echoes = [&](int instances, double opacityStep, int radius) {
        auto echo = std::make_unique<ShapeEcho>(layer);
        echo->load(kytest::parseJson(kytest::definitionJson(
                       ShapeEcho::kMatchName,
                       {numberParameter(1, 1), numberParameter(2, radius), pointParameter(4, 110, 16),
                        numberParameter(6, 0), numberParameter(7, 1), numberParameter(9, 0),
                        numberParameter(15, 0), numberParameter(18, instances), numberParameter(21, 20),
                        numberParameter(23, 0), numberParameter(24, 0), numberParameter(26, opacityStep)})),
                   nullptr);
        return wide.render(*echo, wide.texture(picture));
    };
    // With radius 15, echo 0 covers columns 95 to 125 and echo 1 covers 75 to 105. Column 100 lies
    // in both: echo 0 gives red 200 there, while echo 1 on top would give column 120, red 240.
    // Column 85 lies in echo 1 alone.
    const kytest::RgbaImage two = echoes(2, 0, 15);
    // Where echoes 0 and 1 overlap, echo 0 (the picture in place) is on top;
    // echo 1 alone shows the picture 20 pixels to the right.
    EXPECT_TRUE(kytest::rgbaNear(kytest::pixelOf(two, 100, 16), kytest::pixelOf(picture, 100, 16)));
    EXPECT_TRUE(kytest::rgbaNear(kytest::pixelOf(two, 85, 16), kytest::pixelOf(picture, 105, 16)));

    // Opacity step 25 %: echo k at 1 - k / 4, so echo 4 and later are gone.
    const kytest::RgbaImage six = echoes(6, 25, 8);
    // 255 * (1 - k / 4), rounded. For k = 5 the opacity would be negative and has to end at 0.
    const int alphas[] = {255, 191, 128, 64, 0, 0};
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(kytest::pixelOf(six, 110 - 20 * k, 16)[3], alphas[k], 2) << k;
}

TEST_F(RadialBlurEchoDraw, EchoWithoutInstancesOrWithAnUnknownKindDrawsTheInput) {
    const kytest::RgbaImage picture = varied(32, 32, 180);
    auto none = defined<ShapeEcho>({numberParameter(18, 0), numberParameter(7, 0)});
    EXPECT_TRUE(kytest::picturesNear(drawn(*none, picture), picture, 1));

    kytest::LogCapture log;
    // Kind 10 is one past the kinds 1 to 9 that are drawn in the last test.
    auto unknown = defined<ShapeEcho>({numberParameter(1, 10)});
    EXPECT_TRUE(kytest::picturesNear(drawn(*unknown, picture, 0), picture, 0));
    EXPECT_TRUE(kytest::picturesNear(drawn(*unknown, picture, 1, true), picture, 0));
    // Two frames were drawn, but the kind is reported once.
    EXPECT_EQ(log.count("shape kind 10"), 1u);
}

TEST_F(RadialBlurEchoDraw, EchoRebuildsForAKindChangeOnly) {
    auto echo = defined<ShapeEcho>(R"({"name":"ZU_Shape_Echo","data":[
        {"param_index":1,"type":5,"frames":3,"value":[1,5,5]},
        {"param_index":2,"type":5,"frames":3,"value":[5,8,11]},
        {"param_index":19,"type":5,"frames":3,"value":[1,2,3]}]})");
    const kytest::RgbaImage picture = varied(32, 32);
    // The kind changes at frame 1 and then holds, while the other two tracks move on to frame 2.
    // That makes one build for the first frame and one for the switch; frames 3 and 4 lie past the
    // tracks.
    for (int64_t frame = 0; frame < 5; ++frame) drawn(*echo, picture, frame);
    EXPECT_EQ(echo->programBuilds(), 2);
    EXPECT_EQ(echo->values().shapeKind, 5);
}

TEST_F(RadialBlurEchoDraw, EveryShapeKindLinks) {
    kytest::LogCapture log;
    const kytest::RgbaImage picture = varied(32, 32);
    for (int kind = 1; kind <= 9; ++kind) {
        auto echo =
            defined<ShapeEcho>({numberParameter(1, kind), numberParameter(2, 10), pointParameter(4, 16, 16)});
        const kytest::RgbaImage out = drawn(*echo, picture);
        // Some visible pixel is enough here; the shapes themselves are not compared. The log check
        // after the loop covers all nine kinds together.
        EXPECT_GT(out.alphaSum(), 0u) << kind;
    }
    EXPECT_EQ(log.count("error"), 0u);
}

}  // namespace
