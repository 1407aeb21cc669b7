// The picture frame's pixels: the frame and content passes, their order,
// the owner as the frame picture, and the replaceable composition whose
// media lands inside a frame.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <memory>
#include <string>

#include "Render/Core/Color.h"
#include "Render/Core/TimeUnit.h"
#include "Render/Effects/SuperFrame.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Media/AVSource.h"
#include "Render/Template/DynamicSourceComp.h"
#include "tests/support/DrawTestRoot.h"
#include "tests/support/EffectFixture.h"
#include "tests/support/GLTestEnvironment.h"
#include "tests/support/ParsedJson.h"
#include "tests/support/ReplaceTestTemplate.h"

using namespace KYVideoEngine::Core;
using kytest::Rgba;

namespace {

// Renders the super frame effect into small images and compares single pixels with colours worked
// out by hand. Most cases share a helper that builds an effect from a JSON data list on a 40 by 40
// owner layer, renders it once and returns the pixels; layers named in the list are added to the
// fixture beforehand. In the list the names are followed by four margins, fill (1), fit (2) or
// stretch (3), four insets and the drawing order. The last case goes through a template slot and a
// whole root instead.
constexpr Rgba kBorder{255, 0, 0, 255};
constexpr Rgba kMiddle{0, 0, 255, 255};
constexpr Rgba kContent{0, 255, 0, 255};
constexpr Rgba kClear{0, 0, 0, 0};

// A 20 by 20 frame picture: 5-pixel red borders around a blue middle, or a
// transparent one.
kytest::RgbaImage framePicture(bool openMiddle = false) {
    // The middle covers x and y from 5 to 14, so 15 is the first pixel of the far border. The open
    // variant keeps the red border and makes those 10 by 10 pixels transparent.
    return kytest::makePicture(20, 20, [openMiddle](int x, int y) {
        const bool border = x < 5 || y < 5 || x >= 15 || y >= 15;
        return border ? kBorder : (openMiddle ? kClear : kMiddle);
    });
}

class SuperFrameDraw : public ::testing::Test {
protected:
    // Skipping here keeps the test body from running, so the bodies can use mOwner without a null
    // check. mFixture is a member and is therefore constructed before this context check.
    void SetUp() override {
        if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
        mOwner = mFixture.addLayer("owner", 40, 40);
    }

    kytest::RgbaImage drawn(const std::string& data, GLTexture input = GLTexture()) {
        SuperFrame effect(mOwner);
        effect.load(kytest::parseJson(R"({"data":)" + data + "}"), nullptr);
        // An id of 0 means that the caller gave no input. The opaque grey used then differs from
        // the colours the cases expect, so an input that shows through makes a comparison fail.
        if (input.id() == 0) input = mFixture.texture(kytest::solidPicture(40, 40, {9, 9, 9, 255}));
        return mFixture.render(effect, input);
    }

    kytest::EffectFixture mFixture{40, 40};
    kytest::FixtureLayer* mOwner = nullptr;
};

// The area inside the margins is 30 by 30, and the 40 by 20 content fits it at min(30/40, 30/20) =
// 0.75, which gives 30 by 15. Adding the margins back gives a frame of 40 by 25, centred from (40
// - 25) / 2 = 7.5.
TEST_F(SuperFrameDraw, FitShrinksTheFrameToTheContentPlusMarginsCentred) {
    mFixture.addPictureLayer("frame", framePicture());
    mFixture.addPictureLayer("content", kytest::solidPicture(40, 20, kContent));
    // Margins 5, fit: the content 30 by 15 from y 12.5, the frame 40 by 25
    // from y 7.5.
    const kytest::RgbaImage out = drawn(R"([3,"frame","content",5,5,5,5,2,0,0,0,0,1])");
    ASSERT_EQ(out.width(), 40);
    // Rows 3 and 36 lie outside the frame's 7.5 to 32.5. A frame stretched over the whole owner
    // would be red there.
    EXPECT_TRUE(kytest::rgbaNear(kytest::pixelOf(out, 20, 3), kClear));
    EXPECT_TRUE(kytest::rgbaNear(kytest::pixelOf(out, 20, 36), kClear));
    EXPECT_TRUE(kytest::rgbaNear(kytest::pixelOf(out, 20, 9), kBorder));
    EXPECT_TRUE(kytest::rgbaNear(kytest::pixelOf(out, 2, 20), kBorder));
    EXPECT_TRUE(kytest::rgbaNear(kytest::pixelOf(out, 38, 30), kBorder));
    EXPECT_TRUE(kytest::rgbaNear(kytest::pixelOf(out, 20, 20), kContent));
    // Just inside the content's corner at (5, 12.5), where content that is too small or off centre
    // would miss.
    EXPECT_TRUE(kytest::rgbaNear(kytest::pixelOf(out, 6, 13), kContent));
}

// Filling takes the larger ratio, max(40/80, 40/40) = 1, so the content keeps its size and loses
// 20 columns on each side: output x 0 to 39 shows source x 20 to 59.
TEST_F(SuperFrameDraw, FillCropsLeftAndRightEqually) {
    // 80 by 40 in four bands: red, green, yellow, blue; the 40 by 40 area
    // shows the two middle ones.
    mFixture.addPictureLayer(
        "content", kytest::makePicture(80, 40, [](int x, int) {
            const Rgba bands[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {255, 255, 0, 255}, {0, 0, 255, 255}};
            return bands[x / 20];
        }));
    const kytest::RgbaImage out = drawn(R"([3,"none","content",0,0,0,0,1,0,0,0,0,1])");
    // Columns 19 and 20 sit on either side of the colour change, so a crop that is one pixel off
    // to a side shows up.
    for (int y : {0, 20, 39}) {
        EXPECT_TRUE(kytest::rgbaNear(kytest::pixelOf(out, 0, y), {0, 255, 0, 255})) << y;
        EXPECT_TRUE(kytest::rgbaNear(kytest::pixelOf(out, 19, y), {0, 255, 0, 255})) << y;
        EXPECT_TRUE(kytest::rgbaNear(kytest::pixelOf(out, 20, y), {255, 255, 0, 255})) << y;
        EXPECT_TRUE(kytest::rgbaNear(kytest::pixelOf(out, 39, y), {255, 255, 0, 255})) << y;
    }
}

TEST_F(SuperFrameDraw, ContentOrderTwoDrawsTheFrameOverTheContent) {
    mFixture.addPictureLayer("frame", framePicture(true));
    mFixture.addPictureLayer("content", kytest::solidPicture(40, 40, kContent));
    // Insets of -5 stretch the content over the borders too.
    for (int order : {1, 2}) {
        const kytest::RgbaImage out =
            drawn(R"([3,"frame","content",5,5,5,5,3,-5,-5,-5,-5,)" + std::to_string(order) + "]");
        EXPECT_TRUE(kytest::rgbaNear(kytest::pixelOf(out, 2, 2), order == 2 ? kBorder : kContent)) << order;
        // The centre is content in both orders because this frame's middle is transparent; an
        // opaque one would hide it in order 2.
        EXPECT_TRUE(kytest::rgbaNear(kytest::pixelOf(out, 20, 20), kContent)) << order;
    }
    // Any other order draws nothing.
    const kytest::RgbaImage none = drawn(R"([3,"frame","content",5,5,5,5,3,0,0,0,0,3])");
    // Tolerance 0 over the whole image: not even the grey input is passed on.
    EXPECT_TRUE(kytest::picturesNear(none, kytest::solidPicture(40, 40, kClear), 0));
}

TEST_F(SuperFrameDraw, TheOwnerAsTheFrameIsPicturedByTheInput) {
    const kytest::RgbaImage input = kytest::makePicture(40, 40, [](int x, int y) {
        // The values rise in both directions, up to 39 * 6 = 234, so a flipped or mirrored result
        // fails.
        return Rgba{static_cast<uint8_t>(x * 6), static_cast<uint8_t>(y * 6), 128, 255};
    });
    for (bool bottomUp : {false, true}) {
        const kytest::RgbaImage out =
            drawn(R"([3,"owner","",0,0,0,0,1,0,0,0,0,1])", mFixture.texture(input, bottomUp));
        EXPECT_TRUE(kytest::picturesNear(out, input, 1)) << bottomUp;
    }
    // The owner's picture is already there as the input, so naming it as the frame must not make
    // the layer update.
    EXPECT_EQ(mOwner->updates(), 0);
    // A frame picture with alpha is drawn premultiplied.
    mFixture.addPictureLayer("half", kytest::solidPicture(20, 20, {200, 100, 50, 128}));
    const kytest::RgbaImage half = drawn(R"([3,"half","",0,0,0,0,1,0,0,0,0,1])");
    // 200 * 128 / 255 is about 100, and in the same way 100 gives 50 and 50 gives 25. Alpha stays
    // 128, so the opaque input is not blended in underneath.
    EXPECT_TRUE(kytest::rgbaNear(kytest::pixelOf(half, 20, 20), {100, 50, 25, 128}));
}

// The frame layer owns the effect and also names itself as the frame, so its red solid is the
// effect's input. The margins of 8 leave x and y 8 to 55 for the media.
TEST(SuperFrameTemplate, StyleSevenShowsTheMediaInsideTheFrame) {
    if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
    kytest::DrawTestRoot draw(64, 64);
    RenderManager& root = draw.root();
    root.addSolidSource(Color(1.0f, 0.0f, 0.0f, 1.0f), 64, 64, "frame-solid", "");
    auto* slot = new DynamicSourceComp(&root, 64, 64, 50, "slot");
    // A red solid framing itself with 8-pixel borders around the content.
    rapidjson::Document layers = kytest::parseJson(R"({"layers": [
        {"type": 1, "uuid": "content"},
        {"type": 1, "uuid": "frame", "source": "frame-solid",
         "effects": [{"name": "ZU_Super_Frame", "data": [3, "frame", "content", 8, 8, 8, 8, 1, 0, 0, 0, 0, 1]}]}]})");
    slot->load(layers, &draw.config());
    slot->setup();
    slot->setStyle(7);
    ZuReplaceableAssetInfo media;
    media.mPath = kytest::fixtureFile("template_square.png");
    TimeUnit start;
    RenderAVLayer* content = slot->replaceFile(media, start);
    // Stops the test on null, since the following lines dereference the layer.
    ASSERT_NE(content, nullptr);
    ASSERT_EQ(content->uuid(), "content");
    ASSERT_TRUE(content->source()->isValid());
    // The content layer itself is hidden: what shows is the frame's picture.
    content->setEnabled(false);
    draw.layer(root.addCompSource(slot, "slot-source", ""));
    draw.renderFrame(0);
    // The right border starts at 64 - 8 = 56, so x = 60 is inside it. Pixel (12, 50) further down
    // is near a corner of the media area, which shows that the area is filled and not just its
    // centre.
    EXPECT_TRUE(kytest::rgbaNear(draw.pixel(3, 3), kBorder));
    EXPECT_TRUE(kytest::rgbaNear(draw.pixel(60, 32), kBorder));
    // The media is ffmpeg's "green".
    const Rgba green{0, 128, 0, 255};
    EXPECT_TRUE(kytest::rgbaNear(draw.pixel(32, 32), green));
    EXPECT_TRUE(kytest::rgbaNear(draw.pixel(12, 50), green));
}

}  // namespace
