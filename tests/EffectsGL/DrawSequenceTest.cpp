// The one-pass draw sequence that the effects share: the flip rule, no GL
// object for an empty input, a quad buffer of one's own.
#include <gtest/gtest.h>

#include <memory>

#include "Render/Effects/ContrastEffect.h"
#include "Render/Effects/GammaEffect.h"
#include "Render/GL/GLShader.h"
#include "Render/GL/OpenGLSuite.h"
#include "tests/support/EffectFixture.h"
#include "tests/support/GLCallCounter.h"
#include "tests/support/GLTestEnvironment.h"
#include "tests/support/ParsedJson.h"

using namespace KYVideoEngine::Core;

namespace {

// Renders the gamma and contrast effects through a 16 by 16 fixture to check the drawing steps
// they share. The program and the quad buffer come into being at an effect's first draw with a
// real input, not when it is constructed or cloned, so the tests look at these handles around a
// render. Where GL calls are counted, a counter object limits the count to its own block.
class DrawSequence : public ::testing::Test {
protected:
    void SetUp() override {
        if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
    }

    // Top half red, bottom half blue, a green pixel at the top-left.
    static kytest::RgbaImage picture() {
        // Top and bottom differ in colour and the green corner tells left from right, so a flip on
        // either axis fails a comparison.
        return kytest::makePicture(16, 16, [](int x, int y) {
            if (x == 0 && y == 0) return kytest::Rgba{0, 255, 0, 255};
            return y < 8 ? kytest::Rgba{255, 0, 0, 255} : kytest::Rgba{0, 0, 255, 255};
        });
    }

    kytest::EffectFixture mFixture{16, 16};
};

TEST_F(DrawSequence, AnInputStoredBottomUpComesOutUpright) {
    kytest::FixtureLayer* layer = mFixture.addLayer("owner", 16, 16);
    GammaEffect effect(layer);
    effect.load(kytest::parseJson(R"({"data":1})"), nullptr);
    // One effect draws both inputs, so the flip value has to be set again for the second draw, 1
    // and then -1. Gamma 1 leaves the colours alone, which allows an exact comparison.
    for (bool bottomUp : {false, true}) {
        const kytest::RgbaImage out = mFixture.render(effect, mFixture.texture(picture(), bottomUp));
        EXPECT_TRUE(kytest::picturesNear(out, picture(), 0)) << (bottomUp ? "bottom-up" : "top-down");
        float flip = 0.0f;
        openGLSuite()->glGetUniformfv(effect.shader()->program(), effect.shader()->uniformLocation("flip"),
                                      &flip);
        EXPECT_EQ(flip, bottomUp ? -1.0f : 1.0f);
    }
}

TEST_F(DrawSequence, AnEmptyInputDrawsNothingAndMakesNoGLObject) {
    kytest::FixtureLayer* layer = mFixture.addLayer("owner", 16, 16);
    ContrastEffect effect(layer);
    effect.load(kytest::parseJson(R"({"data":[1,0]})"), nullptr);
    kytest::RgbaImage out;
    {
        // A first draw with a real input shows that the counter sees one link and one buffer,
        // which gives the zeros expected further down their meaning.
        kytest::GLCallCounter counter;
        // The pass's own destination is made by render whatever the input.
        mFixture.render(effect, mFixture.texture(picture()));
        EXPECT_EQ(counter.links(), 1u);
        EXPECT_EQ(counter.created(kytest::GLCallCounter::Buffer), 1u);
    }
    ContrastEffect fresh(layer);
    {
        kytest::GLCallCounter counter;
        out = mFixture.render(fresh, GLTexture());
        EXPECT_EQ(counter.created(kytest::GLCallCounter::Buffer), 0u);
        EXPECT_EQ(counter.links(), 0u);
        EXPECT_EQ(counter.compiles(), 0u);
    }
    EXPECT_EQ(fresh.quadBuffer(), 0u);
    EXPECT_EQ(fresh.shader()->program(), 0u);
    ASSERT_EQ(out.width(), 16);
    EXPECT_TRUE(kytest::picturesNear(out, kytest::solidPicture(16, 16, {0, 0, 0, 0}), 0));
}

TEST_F(DrawSequence, AClonesQuadBufferAndProgramAreItsOwn) {
    kytest::FixtureLayer* layer = mFixture.addLayer("owner", 16, 16);
    kytest::FixtureLayer* other = mFixture.addLayer("other", 16, 16);
    auto effect = std::make_unique<GammaEffect>(layer);
    effect->load(kytest::parseJson(R"({"data":2})"), nullptr);
    const GLTexture input = mFixture.texture(picture());
    mFixture.render(*effect, input);
    // The original must hold a buffer before the clone is made, otherwise the copy's zero handles
    // would prove nothing.
    ASSERT_NE(effect->quadBuffer(), 0u);
    std::unique_ptr<RenderEffect> clone(effect->clone(other));
    auto* copy = static_cast<GammaEffect*>(clone.get());
    EXPECT_EQ(copy->quadBuffer(), 0u);
    EXPECT_EQ(copy->shader()->program(), 0u);
    const kytest::RgbaImage expected = mFixture.render(*effect, input);
    // Destroying the original first shows that the copy draws with objects of its own; the
    // expected picture was read while the original still lived.
    effect.reset();
    EXPECT_TRUE(kytest::picturesNear(mFixture.render(*copy, input), expected, 0));
    EXPECT_NE(copy->quadBuffer(), 0u);
    EXPECT_EQ(copy->gamma(), 2.0f);
}

}  // namespace
