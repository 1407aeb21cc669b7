// The look-up table effect with generated tables on another layer of the
// composition, sampled linearly as media frames are.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "Render/Effects/LookUpImageEffect.h"
#include "tests/support/EffectFixture.h"
#include "tests/support/GLTestEnvironment.h"
#include "tests/support/ParsedJson.h"

using namespace KYVideoEngine::Core;
using kytest::Colour;

namespace {

// A table image of the type (1: 512 by 512, 8 by 8 tiles of 64; 2: 64 by 64,
// 4 by 4 tiles of 16) mapping each lattice colour c to map(c).
kytest::RgbaImage table(int type, const std::function<Colour(Colour)>& map) {
    const int tiles = type == 1 ? 8 : 4;
    const int tile = type == 1 ? 64 : 16;
    const float levels = static_cast<float>(tile - 1);
    return kytest::makePicture(tiles * tile, tiles * tile, [&](int x, int y) {
        // Red runs across a tile, green down it, and the tile's number, counted row by row, is
        // blue. In type 1 pixel (70, 130) lies in column 1 of row 2, so its level is 2 * 8 + 1 =
        // 17 and its colour is 6/63, 2/63, 17/63.
        const int level = (y / tile) * tiles + x / tile;
        const Colour c = map(Colour{static_cast<float>(x % tile) / levels,
                                    static_cast<float>(y % tile) / levels, level / levels, 1});
        const auto byte = [](float v) {
            // Clamping comes before the cast, since a value outside 0 to 1 would not fit in a
            // byte.
            return static_cast<uint8_t>(std::lround(std::fmin(std::fmax(v, 0.f), 1.f) * 255));
        };
        return kytest::Rgba{byte(c.r), byte(c.g), byte(c.b), 255};
    });
}

Colour identity(Colour c) {
    return c;
}

Colour inverted(Colour c) {
    // Alpha passes through because the function also serves to map the expected picture, where the
    // input's alpha must be kept; table() itself writes 255.
    return Colour{1 - c.r, 1 - c.g, 1 - c.b, c.a};
}

kytest::RgbaImage swatch() {
    return kytest::makePicture(8, 8, [](int x, int y) {
        const int i = y * 8 + x;
        // The 64 pixels get scattered colours, and alpha falls by 2 per pixel from 255 to 129, so
        // a lost or swapped alpha shows up while no pixel becomes transparent.
        return kytest::Rgba{static_cast<uint8_t>(i * 37 % 256), static_cast<uint8_t>(i * 91 % 256),
                            static_cast<uint8_t>(i * 53 % 256), static_cast<uint8_t>(255 - 2 * i)};
    });
}

class LookUpImageDraw : public ::testing::Test {
protected:
    void SetUp() override {
        if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
    }

    // The effect on an owner layer, its table shown by the last layer.
    kytest::RgbaImage drawn(const std::string& data, const kytest::RgbaImage& lattice,
                            bool tableBottomUp = false, bool inputBottomUp = false) {
        kytest::EffectFixture fixture(8, 8);
        kytest::FixtureLayer* owner = fixture.addLayer("owner", 8, 8);
        // Index 0 in the data means the layer added last, so the table has to be added after the
        // owner for "layer":0 to find it.
        kytest::FixtureLayer* tableLayer = fixture.addPictureLayer("table", lattice, tableBottomUp, true);
        LookUpImageEffect effect(owner);
        effect.load(kytest::parseJson(R"({"data":)" + data + "}"), nullptr);
        const kytest::RgbaImage out = fixture.render(effect, fixture.texture(swatch(), inputBottomUp));
        // Nothing else here updates the table layer, so the count shows that rendering the effect
        // brought its table up to date.
        EXPECT_GE(tableLayer->updates(), 1);
        return out;
    }
};

TEST_F(LookUpImageDraw, AnIdentityTableKeepsThePicture) {
    const kytest::RgbaImage wide = table(1, identity);
    const kytest::RgbaImage small = table(2, identity);
    for (bool bottomUp : {false, true}) {
        // Type 1 runs with table and input in opposite orientations, so a flip applied to the
        // wrong one of them would show. The 16-level table is allowed an error of 4 instead of 2.
        EXPECT_TRUE(
            kytest::picturesNear(drawn(R"({"layer":0,"type":1})", wide, bottomUp, !bottomUp), swatch(), 2))
            << "type 1" << (bottomUp ? ", table bottom-up" : "");
        EXPECT_TRUE(
            kytest::picturesNear(drawn(R"({"layer":"table","type":2})", small, bottomUp), swatch(), 4))
            << "type 2" << (bottomUp ? ", table bottom-up" : "");
    }
}

TEST_F(LookUpImageDraw, IntensityBlendsTheTableColourIn) {
    const kytest::RgbaImage lattice = table(1, inverted);
    EXPECT_TRUE(kytest::picturesNear(drawn(R"({"layer":0,"intensity":0})", lattice), swatch(), 0));
    EXPECT_TRUE(kytest::picturesNear(drawn(R"({"layer":0,"intensity":100})", lattice),
                                     kytest::mapPicture(swatch(), inverted), 2));
    // Half the input and half its inverse: mid grey, alpha kept.
    EXPECT_TRUE(kytest::picturesNear(drawn(R"({"layer":0,"intensity":50})", lattice),
                                     kytest::mapPicture(swatch(),
                                                        [](Colour c) {
                                                            // A channel of 200 has the inverse 55, and their
                                                            // mean is 127.5; each other value gives the same
                                                            // mean.
                                                            return Colour{0.5f, 0.5f, 0.5f, c.a};
                                                        }),
                                     2));
}

TEST_F(LookUpImageDraw, AMissingTableDrawsNothingAndTheOwnerIsNeverUpdated) {
    kytest::EffectFixture fixture(8, 8);
    kytest::FixtureLayer* owner = fixture.addPictureLayer("owner", table(2, inverted), false, true);
    fixture.addLayer("other", 8, 8);
    // Two layers exist, so -1 and 2 lie outside the range and "nobody" matches no name; the last
    // case finds a layer but has a type other than 1 or 2. Each gives a fully transparent picture,
    // not the unchanged input.
    for (const char* data :
         {R"({"layer":-1})", R"({"layer":2})", R"({"layer":"nobody"})", R"({"layer":0,"type":5})"}) {
        LookUpImageEffect effect(owner);
        effect.load(kytest::parseJson(std::string(R"({"data":)") + data + "}"), nullptr);
        EXPECT_FALSE(effect.isApplicable()) << data;
        const kytest::RgbaImage out = fixture.render(effect, fixture.texture(swatch()));
        EXPECT_TRUE(
            kytest::picturesNear(out, kytest::solidPicture(out.width(), out.height(), {0, 0, 0, 0}), 0))
            << data;
    }
    // The owner as its own table: pictured by its own source frame (an
    // inverting table), never updated from its own chain.
    LookUpImageEffect self(owner);
    self.load(kytest::parseJson(R"({"data":{"layer":"owner","type":2}})"), nullptr);
    // The owner is updated by hand first, so that it has a frame to serve as the table; the count
    // taken next must then stay the same through the render.
    owner->update(TimeUnit(int64_t{0}, 25.0));
    const int before = owner->updates();
    // The owner's picture is 64 by 64, but the result is compared with the 8 by 8 swatch, so its
    // content size is set to match.
    owner->setContentSize(8, 8);
    const kytest::RgbaImage out = fixture.render(self, fixture.texture(swatch()));
    EXPECT_EQ(owner->updates(), before);
    EXPECT_TRUE(kytest::picturesNear(out, kytest::mapPicture(swatch(), inverted), 4));
}

}  // namespace
