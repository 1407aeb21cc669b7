// Motion tile, channel shift and venetian blinds drawn on llvmpipe, pixel
// by pixel against what their formulas give.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Render/Effects/ChannelShift.h"
#include "Render/Effects/MotionTileEffect.h"
#include "Render/Effects/VenetianBlindsEffect.h"
#include "tests/support/EffectFixture.h"
#include "tests/support/GLCallCounter.h"
#include "tests/support/GLTestEnvironment.h"
#include "tests/support/ParsedJson.h"

using namespace KYVideoEngine::Core;

namespace {

// Draws three effects on small pictures and compares the output with positions worked out by plain
// arithmetic. A shared helper makes an owner layer of the picture's size, loads the effect's JSON
// and renders once, from a texture stored in either row order. The pictures let a position be read
// from the colour: a gradient for the tiles, a white bar for the channel shift and a flat colour
// for the blind stripes. The wrap function gives the expected repeats.
class TileShiftBlindsDraw : public ::testing::Test {
protected:
    void SetUp() override {
        if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
    }

    template <class Effect>
    kytest::RgbaImage drawn(const std::string& entry, const kytest::RgbaImage& picture,
                            bool bottomUp = false) {
        kytest::FixtureLayer* layer =
            mFixture.addLayer("owner-" + std::to_string(mLayers++), picture.width(), picture.height());
        Effect effect(layer);
        effect.load(kytest::parseJson(entry), nullptr);
        return mFixture.render(effect, mFixture.texture(picture, bottomUp));
    }

    kytest::EffectFixture mFixture{64, 64};
    int mLayers = 0;
};

// Every pixel its own colour.
kytest::RgbaImage distinct(int w, int h) {
    return kytest::makePicture(w, h, [](int x, int y) {
        // Neighbours differ by 15, well above the tolerance of 1 used below, so a shift by a
        // single pixel is caught. For the 16 by 16 pictures the highest value is 225.
        return kytest::Rgba{static_cast<uint8_t>(x * 15), static_cast<uint8_t>(y * 15), 77, 255};
    });
}

int wrap(int v, int n) {
    // In C++ the remainder keeps the sign, so -8 % 16 is -8; adding 16 and reducing again gives 8.
    // n has to be positive.
    return ((v % n) + n) % n;
}

TEST_F(TileShiftBlindsDraw, WholeTilesShowTheInputInsideAndRepeatOutside) {
    const kytest::RgbaImage picture = distinct(16, 16);
    for (bool bottomUp : {false, true}) {
        // The tile is centred at (8, 8) and keeps its size at 100 percent, while the output grows
        // to 200 percent, 32 by 32, with the content at 8 to 23.
        const kytest::RgbaImage out =
            drawn<MotionTileEffect>(R"({"data":[8,8,100,100,200,200,0,0,0]})", picture, bottomUp);
        ASSERT_EQ(out.width(), 32);
        ASSERT_EQ(out.height(), 32);
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                // Output (0, 0) lies 8 pixels left of and above the content, so it shows picture
                // pixel (8, 8) of the neighbouring tile.
                ASSERT_TRUE(kytest::rgbaNear(kytest::pixelOf(out, x, y),
                                             kytest::pixelOf(picture, wrap(x - 8, 16), wrap(y - 8, 16)), 1))
                    << x << ", " << y;
            }
        }
    }
}

TEST_F(TileShiftBlindsDraw, MirroredEdgesMirrorTheRightNeighbour) {
    const kytest::RgbaImage picture = distinct(16, 16);
    const kytest::RgbaImage out = drawn<MotionTileEffect>(R"({"data":[8,8,100,100,200,200,1,0,0]})", picture);
    for (int y = 8; y < 24; ++y) {
        for (int x = 24; x < 32; ++x) {
            // The neighbour starts at 24 and runs backwards: 39 - 24 = 15 is the picture's last
            // column, and 39 - 31 = 8 is reached at the output's edge.
            ASSERT_TRUE(
                kytest::rgbaNear(kytest::pixelOf(out, x, y), kytest::pixelOf(picture, 39 - x, y - 8), 1))
                << x << ", " << y;
        }
        // The shared edge shows the same pixels on both sides.
        EXPECT_EQ(kytest::pixelOf(out, 23, y), kytest::pixelOf(out, 24, y));
    }
}

TEST_F(TileShiftBlindsDraw, HalfAPhaseShiftsOddRowsByHalfATile) {
    const kytest::RgbaImage picture = distinct(16, 16);
    // A phase of 180 out of 360 is half a tile, 8 pixels. Shifts of half a tile to the left and to
    // the right look the same, so the direction is not covered here.
    const kytest::RgbaImage out =
        drawn<MotionTileEffect>(R"({"data":[8,8,100,100,200,200,0,180,1]})", picture);
    for (int x = 0; x < 32; ++x) {
        // Row 2 of the tile below the content (an odd row), and the same row
        // of the content's own tile.
        EXPECT_TRUE(
            kytest::rgbaNear(kytest::pixelOf(out, x, 26), kytest::pixelOf(picture, wrap(x, 16), 2), 1))
            << x;
        // Row 10 is 8 + 2, in the content's own tile, and keeps the plain offset of x - 8. In row
        // 26, which is 24 + 2, the shift of 8 cancels that offset.
        EXPECT_TRUE(
            kytest::rgbaNear(kytest::pixelOf(out, x, 10), kytest::pixelOf(picture, wrap(x - 8, 16), 2), 1))
            << x;
    }
}

// Opaque black with a white bar four pixels wide at x = left .. left + 3.
kytest::RgbaImage bar(int left) {
    return kytest::makePicture(64, 8, [left](int x, int) {
        // The whole bar fits for left up to 60.
        const uint8_t v = x >= left && x < left + 4 ? 255 : 0;
        return kytest::Rgba{v, v, v, 255};
    });
}

// The columns where channel c is lit, on row 4.
std::string litColumns(const kytest::RgbaImage& out, int channel) {
    std::string columns;
    for (int x = 0; x < out.width(); ++x) {
        // Above 128 counts as lit, so faint smoothing beside the bar does not change the list. A
        // space follows each number, the last one too, and the expected strings have to end with
        // it.
        if (kytest::pixelOf(out, x, 4)[channel] > 128) columns += std::to_string(x) + " ";
    }
    return columns;
}

TEST_F(TileShiftBlindsDraw, OrderOneMovesRedRightAndBlueLeft) {
    // The first value is the order and the third the distance: red moves from 30 to 40, blue from
    // 30 to 20, and green stays.
    const kytest::RgbaImage out = drawn<ChannelShift>(R"({"data":[1,0,10,100,100,100,0,0,0]})", bar(30));
    EXPECT_EQ(litColumns(out, 0), "40 41 42 43 ");
    EXPECT_EQ(litColumns(out, 1), "30 31 32 33 ");
    EXPECT_EQ(litColumns(out, 2), "20 21 22 23 ");
    EXPECT_EQ(kytest::pixelOf(out, 0, 4)[3], 255);

    // Order 0 moves the three channels together, 10 to the left. This drawing also takes its input
    // from a bottom-up texture.
    const kytest::RgbaImage all =
        drawn<ChannelShift>(R"({"data":[0,0,10,100,100,100,0,0,0]})", bar(30), true);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(litColumns(all, c), "20 21 22 23 ") << c;

    // Past the right edge the red bar comes back in on the left.
    const kytest::RgbaImage wrapped = drawn<ChannelShift>(R"({"data":[1,0,10,100,100,100,0,0,0]})", bar(60));
    EXPECT_EQ(litColumns(wrapped, 0), "6 7 8 9 ");

    // Lightness pulls a channel all the way to white or black.
    const kytest::RgbaImage light =
        drawn<ChannelShift>(R"({"data":[1,0,0,100,100,100,100,-100,0]})", bar(30));
    EXPECT_EQ(kytest::pixelOf(light, 0, 4)[0], 255);
    EXPECT_EQ(kytest::pixelOf(light, 31, 4)[1], 0);
}

TEST_F(TileShiftBlindsDraw, AnEmptyInputGivesATransparentOutput) {
    kytest::FixtureLayer* layer = mFixture.addLayer("owner", 16, 16);
    // Built by hand because the shared helper uploads a texture on each call, and this case needs
    // an input without one.
    ChannelShift effect(layer);
    effect.load(kytest::parseJson(R"({"data":[1,0,10,100,100,100,0,0,0]})"), nullptr);
    kytest::GLCallCounter counter;
    const kytest::RgbaImage out = mFixture.render(effect, GLTexture());
    EXPECT_TRUE(counter.draws().empty());
    // With no input to measure, the output still has the owner's width.
    EXPECT_EQ(out.width(), 16);
    EXPECT_EQ(out.alphaSum(), 0u);
}

TEST_F(TileShiftBlindsDraw, BlindsOpenShowAndClosedHide) {
    const kytest::RgbaImage picture = distinct(16, 16);
    // The first value is how far the blinds are closed, in percent. At 0 the input has to come
    // back unchanged, at 100 nothing may be left.
    EXPECT_TRUE(
        kytest::picturesNear(drawn<VenetianBlindsEffect>(R"({"data":[0,30,6,0]})", picture), picture, 0));
    EXPECT_EQ(drawn<VenetianBlindsEffect>(R"({"data":[100,30,6,0]})", picture).alphaSum(), 0u);
}

TEST_F(TileShiftBlindsDraw, HalfClosedBlindsLeaveStripesCountedFromTheCentre) {
    // The centre, 100, is not a multiple of the stripe width 40, so stripes counted from the left
    // edge would give a different result.
    const kytest::RgbaImage picture = kytest::solidPicture(200, 4, {90, 140, 190, 255});
    const kytest::RgbaImage out = drawn<VenetianBlindsEffect>(R"({"data":[50,0,40,5]})", picture);
    ASSERT_EQ(out.width(), 200);
    for (int x = 0; x < 200; ++x) {
        // From x = 100 on, 20 columns are hidden and the next 20 visible. On the left, wrap(0 -
        // 100, 40) = 20, so columns 0 to 19 are visible.
        const bool visible = wrap(x - 100, 40) >= 20;
        EXPECT_EQ(kytest::pixelOf(out, x, 2)[3], visible ? 255 : 0) << x;
    }
    // Direction -90 is 270.
    EXPECT_TRUE(kytest::picturesNear(drawn<VenetianBlindsEffect>(R"({"data":[30,-90,12,0]})", picture),
                                     drawn<VenetianBlindsEffect>(R"({"data":[30,270,12,0]})", picture), 0));
    // A width of 0 still gives whole pixels: shown as they are, or hidden.
    const kytest::RgbaImage thin = drawn<VenetianBlindsEffect>(R"({"data":[50,20,0,0]})", picture);
    for (int x = 0; x < 200; x += 9) {
        const kytest::Rgba p = kytest::pixelOf(thin, x, 1);
        // Which pixels are hidden is left open for this width. What fails is a pixel that is
        // partly transparent or has a changed colour.
        EXPECT_TRUE(p[3] == 0 || kytest::rgbaNear(p, {90, 140, 190, 255}, 0)) << x;
    }
}

}  // namespace
