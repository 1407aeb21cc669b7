// The mosaic's composed programs and blocks, and the glitch's frames, drawn
// on llvmpipe.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "Render/Effects/SuperGlitch.h"
#include "Render/Effects/SuperMosaic.h"
#include "Render/GL/GLShader.h"
#include "Render/Template/Config.h"
#include "tests/support/EffectFixture.h"
#include "tests/support/GLTestEnvironment.h"
#include "tests/support/GraphTestTemplate.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ParsedJson.h"

using namespace KYVideoEngine::Core;
using kytest::Colour;

namespace {

// Draws two effects through an EffectFixture and compares the pixels read back with pictures
// worked out on the CPU or with an earlier frame, or counts the programs and colours that result.
// Settings reach a loaded effect as JSON, either as a plain list of numbers or as the name of a
// data file which the test first writes into mFolder. The frame number given to render picks the
// value of a track, so the order of frames is part of what the track tests check. Without a GL
// context the tests are skipped.
class MosaicGlitchDraw : public ::testing::Test {
protected:
    void SetUp() override {
        if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
    }

    // An entry that names a data file needs writeData to have run first. The config belongs to
    // mFolder, which outlives the returned effect as long as that stays a local of the test body.
    template <class Effect>
    std::unique_ptr<Effect> loaded(kytest::FixtureLayer* owner, const std::string& entry) {
        auto effect = std::make_unique<Effect>(owner);
        effect->load(kytest::parseJson(entry), &mFolder.config());
        return effect;
    }

    kytest::GraphTestTemplate mFolder;
};

TEST_F(MosaicGlitchDraw, EveryKeyComposesAndLinks) {
    kytest::LogCapture log;
    for (int shape : {1, 2, 3}) {
        for (int transition : {1, 2, 3, 4}) {
            for (bool feathered : {false, true}) {
                const MosaicRenderParam key{shape, transition, feathered};
                std::unique_ptr<GLShader> program = SuperMosaic::composeProgram(key);
                program->use();
                EXPECT_NE(program->program(), 0u) << shape << " " << transition << " " << feathered;
                program->unuse();
            }
        }
    }
    // The capture opened before the loops, so this covers all 3 * 4 * 2 = 24 keys.
    EXPECT_EQ(log.count("error"), 0u);
}

TEST_F(MosaicGlitchDraw, SwitchingBackToAKeyComposesNothingNew) {
    mFolder.writeData("switch.json", R"({"transition_type":{"value":[
        {"index":0,"value":1},{"index":1,"value":3},{"index":2,"value":1}]}})");
    kytest::EffectFixture fixture(20, 20);
    kytest::FixtureLayer* layer = fixture.addLayer("owner");
    auto mosaic = loaded<SuperMosaic>(layer, R"({"data":"switch.json"})");
    const GLTexture input = fixture.texture(kytest::solidPicture(20, 20, {90, 60, 30, 255}));
    // The track gives the values 1, 3, 1, 1, 3, 1 here, which is four switches between two keys.
    // Building at each switch would make five programs; keeping one per key makes two.
    for (int64_t frame : {0, 1, 2, 2, 1, 0}) fixture.render(*mosaic, input, frame);
    EXPECT_EQ(mosaic->programCount(), 2u);
}

TEST_F(MosaicGlitchDraw, EveryPixelOfABlockTakesTheBlockCentresColour) {
    // Colours constant on pixel pairs (4, 5), (14, 15), ...: both texels
    // about a block centre agree.
    const kytest::RgbaImage picture = kytest::makePicture(40, 30, [](int x, int y) {
        // Adding 6 before halving pairs an even x with the odd one after it: 4 and 5 both give 5 *
        // 10 = 50. The largest values, 220 at x 39 and 255 at y 29, still fit a byte.
        return kytest::Rgba{static_cast<uint8_t>((x + 6) / 2 * 10), static_cast<uint8_t>((y + 6) / 2 * 15),
                            static_cast<uint8_t>(120), 255};
    });
    const kytest::RgbaImage expected = kytest::makePicture(40, 30, [&picture](int x, int y) {
        // Integer division finds the block: x 23 gives 2 * 10 + 5 = 25, the centre of the block
        // from 20 to 29. The mosaic below is drawn without load, so its default block size has to
        // be these 10 pixels.
        return kytest::pixelOf(picture, x / 10 * 10 + 5, y / 10 * 10 + 5);
    });
    kytest::EffectFixture fixture(40, 30);
    kytest::FixtureLayer* layer = fixture.addLayer("owner");
    for (bool bottomUp : {false, true}) {
        SuperMosaic mosaic(layer);
        EXPECT_TRUE(
            kytest::picturesNear(fixture.render(mosaic, fixture.texture(picture, bottomUp)), expected))
            << (bottomUp ? "bottom-up" : "top-down");
    }

    // Triangles: opaque, a flat colour each, far fewer colours than pixels.
    auto triangles = loaded<SuperMosaic>(layer, R"({"data":[2,10,1,0,1,0,0,0,4,0,0,0,1]})");
    const kytest::RgbaImage drawn = fixture.render(*triangles, fixture.texture(picture));
    // 255 is the most a pixel can add, so the sum is reached only if all 1200 pixels are opaque.
    EXPECT_EQ(drawn.alphaSum(), 40u * 30u * 255u);
    std::set<uint32_t> colours;
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            const kytest::Rgba c = kytest::pixelOf(drawn, x, y);
            colours.insert(uint32_t{c[0]} << 16 | uint32_t{c[1]} << 8 | c[2]);
        }
    }
    EXPECT_LE(colours.size(), 60u);

    // Dissolving everything leaves transparency with "useAlpha" 1, the
    // picture with 0.
    auto gone = loaded<SuperMosaic>(layer, R"({"data":[1,10,1,0,1,0,100,0,4,0,0,0,1]})");
    EXPECT_EQ(fixture.render(*gone, fixture.texture(picture)).alphaSum(), 0u);
    // Differs from the entry before it in the last number alone.
    auto shown = loaded<SuperMosaic>(layer, R"({"data":[1,10,1,0,1,0,100,0,4,0,0,0,0]})");
    EXPECT_TRUE(kytest::picturesNear(fixture.render(*shown, fixture.texture(picture)), picture));
}

TEST_F(MosaicGlitchDraw, SlicesAtSpeedZeroFreezeOnePattern) {
    const kytest::RgbaImage picture = kytest::makePicture(32, 32, [](int x, int y) {
        return kytest::Rgba{static_cast<uint8_t>(x * 8), static_cast<uint8_t>(y * 8), 77, 255};
    });
    kytest::EffectFixture fixture(32, 32, 100);
    kytest::FixtureLayer* layer = fixture.addLayer("owner");
    auto frozen = loaded<SuperGlitch>(layer, R"({"data":[1,0]})");
    const GLTexture input = fixture.texture(picture);
    const kytest::RgbaImage first = fixture.render(*frozen, input, 0);
    // Tolerance 0 asks for identical bytes, so a pattern that moved at all between frames 0 and 50
    // fails.
    EXPECT_TRUE(kytest::picturesNear(fixture.render(*frozen, input, 50), first, 0));
}

TEST_F(MosaicGlitchDraw, ATypeTrackRebuildsTheProgramOnceAtItsSwitch) {
    mFolder.writeData("type.json", R"({"type":{"value":[{"index":0,"value":1},{"index":50,"value":2}]}})");
    kytest::EffectFixture fixture(16, 16, 100);
    kytest::FixtureLayer* layer = fixture.addLayer("owner");
    auto glitch = loaded<SuperGlitch>(layer, R"({"data":"type.json"})");
    const GLTexture input = fixture.texture(kytest::solidPicture(16, 16, {100, 100, 100, 255}));
    // Frame 49 is the last before the second key: the type has to hold at 1 until then, not blend
    // towards 2.
    for (int64_t frame : {0, 10, 49}) fixture.render(*glitch, input, frame);
    EXPECT_EQ(glitch->programBuilds(), 1);
    // Frame 80 lies past the last key and has to keep its type without another build.
    for (int64_t frame : {50, 51, 80}) fixture.render(*glitch, input, frame);
    EXPECT_EQ(glitch->programBuilds(), 2);
    EXPECT_EQ(glitch->glitchType(), 2);
}

TEST_F(MosaicGlitchDraw, TheWaveAtTimeZeroIsUnbentAndSquared) {
    const kytest::RgbaImage picture = kytest::makePicture(24, 24, [](int x, int y) {
        return kytest::Rgba{static_cast<uint8_t>(60 + x * 6), static_cast<uint8_t>(200 - y * 5),
                            static_cast<uint8_t>(30 + x * 3), static_cast<uint8_t>(100 + y * 2)};
    });
    const kytest::RgbaImage expected = kytest::mapPicture(picture, [](Colour c) {
        // Alpha is scaled but not squared. The picture's ranges keep the results below 1, so
        // clamping hides no difference: the largest green, 200, gives about 0.92, and the largest
        // alpha, 146, gives 219.
        return Colour{c.r * c.r * 1.5f, c.g * c.g * 1.5f, c.b * c.b * 1.5f, c.a * 1.5f};
    });
    kytest::EffectFixture fixture(24, 24);
    kytest::FixtureLayer* layer = fixture.addLayer("owner");
    // Type 7 is a wave; at time 0 (and at any time with speed 0) r is 0.
    auto atZero = loaded<SuperGlitch>(layer, R"({"data":[7,1]})");
    EXPECT_TRUE(kytest::picturesNear(fixture.render(*atZero, fixture.texture(picture), 0), expected));
    auto still = loaded<SuperGlitch>(layer, R"({"data":[2,0]})");
    // Frame 30 and a bottom-up input change nothing, because the speed is 0 and the output comes
    // out upright.
    EXPECT_TRUE(kytest::picturesNear(fixture.render(*still, fixture.texture(picture, true), 30), expected));
}

}  // namespace
