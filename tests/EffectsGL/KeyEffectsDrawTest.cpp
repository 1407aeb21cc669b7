// The edge passes, the chroma key and the multiple colour key drawn through
// EGL.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "Render/Core/TimeUnit.h"
#include "Render/Effects/ChromaKeyEffect.h"
#include "Render/Effects/KeyEdgeFeather.h"
#include "Render/Effects/KeyEdgeThinPass.h"
#include "Render/Effects/MultipleColorKeyEffect.h"
#include "Render/GL/GLFrameBufferManager.h"
#include "Render/GL/GLRenderDestination.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/GL/QuadGeometry.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Media/RenderSettings.h"
#include "tests/support/EffectFixture.h"
#include "tests/support/GLTestEnvironment.h"
#include "tests/support/GaussianReference.h"
#include "tests/support/ParsedJson.h"
#include "tests/support/TexturePicture.h"

using namespace KYVideoEngine::Core;
using kytest::Rgba;

namespace {

// Draws colour keys and their edge passes and checks which pixels lose alpha, which keep their
// colour and which destinations exist afterwards. The edge classes are drawn alone through a
// helper that gives them a quad, a source texture and a cleared target, while the complete keys go
// through the effect fixture on a layer. There a key pass may be followed by a thin pass and a
// feather, and the destinations between them exist only while an edge needs them. Band pictures
// put each colour in its own 8 pixel column, so a test probes the middle of a band for the key and
// its border for the edge.
constexpr Rgba kGreen{0, 255, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};
constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kBlack{0, 0, 0, 255};
constexpr Rgba kGrey{128, 128, 128, 255};

class KeyEffectsDraw : public ::testing::Test {
protected:
    void SetUp() override {
        if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
    }
    // The quad is made on first use, so the id is still 0 here in tests that draw no edge pass by
    // hand.
    void TearDown() override { deleteQuadBuffer(mQuad); }

    // One pass of an edge class from the picture into a destination of its
    // size, read back.
    kytest::RgbaImage edgePass(const kytest::RgbaImage& picture,
                               const std::function<void(uint32_t quad, uint32_t source)>& draw) {
        if (mQuad == 0) mQuad = createQuadBuffer(kFullScreenQuad);
        const GLTexture source = mFixture.texture(picture, false, true);
        GLRenderDestination target(picture.width(), picture.height());
        GLFrameBufferManager* frameBuffers = mFixture.root().frameBufferManager();
        // The order matters: push makes the target current, so the clear and the draw land in it,
        // and pop comes before the read-back. Blending is off so that the pass's alpha is stored
        // as computed, not mixed with the cleared background.
        frameBuffers->push(&target);
        openGLSuite()->glClearColor(0, 0, 0, 0);
        openGLSuite()->glClear(GL_COLOR_BUFFER_BIT);
        openGLSuite()->glDisable(GL_BLEND);
        draw(mQuad, source.id());
        frameBuffers->pop(false);
        return kytest::texturePicture(target.texture(false), picture.width(), picture.height());
    }

    // Vertical bands of 8 pixels, one per colour.
    static kytest::RgbaImage bands(std::initializer_list<Rgba> colours) {
        const std::vector<Rgba> list(colours);
        // Three colours give a picture of 24 by 8, with x = 12 falling in the second band (8 to
        // 15).
        return kytest::makePicture(8 * int(list.size()), 8, [&](int x, int) { return list[size_t(x / 8)]; });
    }

    kytest::EffectFixture mFixture{32, 32};
    uint32_t mQuad = 0;
};

TEST_F(KeyEffectsDraw, ThinningMultipliesAlphaByTheLeastAlphaOnItsCircle) {
    KeyEdgeThinPass thin;
    // Width 0: every probe is the centre, alpha squared, colour kept.
    const kytest::RgbaImage half = kytest::solidPicture(16, 16, {200, 100, 50, 128});
    kytest::RgbaImage out = edgePass(half, [&](uint32_t quad, uint32_t source) {
        thin.draw(quad, 16, 16, 0.0f, source, nullptr, mFixture.root().frameBufferManager());
    });
    // Alpha 128 is 0.502 of full; multiplied by itself it gives 0.252, which is 64 of 255.
    EXPECT_TRUE(kytest::picturesNear(out, kytest::solidPicture(16, 16, {200, 100, 50, 64}), 1));
    // Opaque stays opaque, up to the picture's border.
    const kytest::RgbaImage opaque = kytest::solidPicture(16, 16, {10, 20, 30, 255});
    out = edgePass(opaque, [&](uint32_t quad, uint32_t source) {
        thin.draw(quad, 16, 16, 3.0f, source, nullptr, mFixture.root().frameBufferManager());
    });
    // Probes past the border must not count as transparent, or the outer 3 pixels would be thinned
    // here.
    EXPECT_TRUE(kytest::picturesNear(out, opaque, 0));
    // Only a fringe of the width along a transparent area goes.
    const kytest::RgbaImage edge = kytest::makePicture(32, 8, [](int x, int) {
        return x < 16 ? Rgba{0, 0, 0, 0} : Rgba{0, 0, 255, 255};
    });
    out = edgePass(edge, [&](uint32_t quad, uint32_t source) {
        thin.draw(quad, 32, 8, 3.0f, source, nullptr, mFixture.root().frameBufferManager());
    });
    // The last transparent column is 15. From columns 17 and 18 a circle of 3 pixels still reaches
    // it, so the least alpha is 0 and the product too; from column 20 it does not, and alpha stays
    // 255.
    EXPECT_EQ(kytest::pixelOf(out, 17, 4)[3], 0);
    EXPECT_EQ(kytest::pixelOf(out, 18, 4)[3], 0);
    EXPECT_EQ(kytest::pixelOf(out, 20, 4)[3], 255);
    EXPECT_EQ(kytest::pixelOf(out, 31, 4)[3], 255);
}

TEST_F(KeyEffectsDraw, TheFeatherBlursAlphaAndKeepsTheSourcesColour) {
    // Red and green change from pixel to pixel, in the transparent half as well, so any blurring
    // of the colour would show as a difference from the source.
    const kytest::RgbaImage picture = kytest::makePicture(64, 32, [](int x, int y) {
        const uint8_t a = x < 32 ? 255 : 0;
        return Rgba{uint8_t(x * 4), uint8_t(y * 8), 77, a};
    });
    KeyEdgeFeather feather;
    feather.setRadius(3);
    const kytest::RgbaImage out = edgePass(picture, [&](uint32_t quad, uint32_t source) {
        feather.draw(quad, 64, 32, source, mFixture.root().frameBufferManager());
    });
    // A black silhouette is enough as the reference, since just its blurred alpha is compared.
    const kytest::RgbaImage alpha =
        kytest::gaussianReference(picture, feather.sampleRadius(), 3.0f, kytest::Colour{0, 0, 0, 1});
    for (int y = 0; y < 32; y += 5) {
        for (int x = 0; x < 64; x += 3) {
            const Rgba o = kytest::pixelOf(out, x, y);
            const Rgba s = kytest::pixelOf(picture, x, y);
            // Colour must match exactly, even where the resulting alpha is 0; only alpha has a
            // tolerance.
            EXPECT_TRUE(o[0] == s[0] && o[1] == s[1] && o[2] == s[2]) << x << ", " << y;
            EXPECT_NEAR(o[3], kytest::pixelOf(alpha, x, y)[3], 2) << x << ", " << y;
        }
    }
    EXPECT_NE(feather.passDestination(), nullptr);
    feather.release();
    EXPECT_EQ(feather.passDestination(), nullptr);
    EXPECT_EQ(feather.shader(), nullptr);
}

TEST_F(KeyEffectsDraw, TheDefaultKeyRemovesGreenAndPassesWhiteAndBlack) {
    kytest::FixtureLayer* layer = mFixture.addLayer("owner", 24, 8);
    ChromaKeyEffect key(layer);
    const kytest::RgbaImage picture = bands({kGreen, kWhite, kBlack});
    const kytest::RgbaImage out = mFixture.render(key, mFixture.texture(picture, false, true));
    EXPECT_EQ(kytest::pixelOf(out, 3, 4)[3], 0) << "green keyed";
    EXPECT_TRUE(kytest::rgbaNear(kytest::pixelOf(out, 12, 4), kWhite, 1));
    EXPECT_TRUE(kytest::rgbaNear(kytest::pixelOf(out, 20, 4), kBlack, 1));
    EXPECT_EQ(key.edges().keyDestination(), nullptr) << "no edges: one pass";
}

TEST_F(KeyEffectsDraw, EdgesBelowATenthOfAPixelLeaveTheKeyPassAlone) {
    kytest::FixtureLayer* layer = mFixture.addLayer("owner", 24, 8);
    const kytest::RgbaImage picture = bands({kGreen, kWhite, kGreen});
    const GLTexture input = mFixture.texture(picture, false, true);
    ChromaKeyEffect plain(layer);
    // The plain key's picture is the reference: the key loaded with a value of 0.05 must match it
    // with no tolerance and must allocate neither a key destination nor a thin pass.
    const kytest::RgbaImage reference = mFixture.render(plain, input);
    ChromaKeyEffect key(layer);
    key.load(kytest::parseJson(R"({"name": "ZU_Chroma_Key", "data": [
        {"param_index": 5, "type": 5, "frames": 1, "value": 0.05}]})"),
             nullptr);
    EXPECT_TRUE(kytest::picturesNear(mFixture.render(key, input), reference, 0));
    EXPECT_EQ(key.edges().keyDestination(), nullptr);
    EXPECT_EQ(key.edges().thinPass(), nullptr);

    key.setEdgeThin(2);
    key.setEdgeFeather(3);
    ChromaKeyEffect both(layer);
    both.setEdgeThin(2);
    both.setEdgeFeather(3);
    mFixture.render(both, input);
    EXPECT_NE(both.edges().keyDestination(), nullptr);
    EXPECT_NE(both.edges().thinDestination(), nullptr);
    EXPECT_FLOAT_EQ(both.edges().drawnFeatherRadius(), 3);
    // Without thinning the feather still reads the key's result, so the key destination stays and
    // the thin destination goes at the next render.
    both.setEdgeThin(0);
    const kytest::RgbaImage feathered = mFixture.render(both, input, 1);
    EXPECT_NE(both.edges().keyDestination(), nullptr);
    EXPECT_EQ(both.edges().thinDestination(), nullptr) << "no longer needed";
    // Column 7 is the last keyed green pixel and column 8 the first white one. The feather spreads
    // alpha across that border, so 7 gains some and 8 loses some.
    EXPECT_GT(kytest::pixelOf(feathered, 7, 4)[3], 0) << "the white band's edge is soft";
    EXPECT_LT(kytest::pixelOf(feathered, 8, 4)[3], 255);
    both.release();
    EXPECT_EQ(both.edges().keyDestination(), nullptr);
}

TEST_F(KeyEffectsDraw, TheChromaKeysWidthsAreScaledEveryFrameFromTheirFullSize) {
    mFixture.root().renderSettings()->setPreviewScale(50);
    kytest::FixtureLayer* layer = mFixture.addLayer("owner", 32, 32);
    ChromaKeyEffect key(layer);
    key.setEdgeThin(4);
    const GLTexture input = mFixture.texture(kytest::solidPicture(32, 32, kWhite), false, true);
    // Each frame must scale the full width again: 4 at 50 percent is 2 every time. Writing the
    // scaled value back would give 2, 1, 0.5 and so on over the four frames.
    for (int64_t frame = 0; frame < 4; ++frame) {
        mFixture.render(key, input, frame);
        EXPECT_FLOAT_EQ(key.edges().drawnThinWidth(), 2) << frame;
    }
    EXPECT_FLOAT_EQ(key.edgeThin(), 4);
    mFixture.root().renderSettings()->setPreviewScale(4);
    key.setEdgeThin(0);
    key.setEdgeFeather(10);
    mFixture.render(key, input, 5);
    // A width of 10 at 4 percent is 0.4, which is raised to 1 here, whereas GaussianBlurEffect
    // rounds 0.4 down to 0 and draws no blur.
    EXPECT_FLOAT_EQ(key.edges().drawnFeatherRadius(), 1) << "0.4 after scaling draws radius 1";
    EXPECT_EQ(key.edges().feather()->sampleRadius(), 4);
}

TEST_F(KeyEffectsDraw, AClonedTemplateKeyFollowsItsAnimation) {
    kytest::FixtureLayer* layer = mFixture.addLayer("owner", 24, 8);
    kytest::FixtureLayer* other = mFixture.addLayer("other", 24, 8);
    // Similarity 150 at frame 0, 1000 (every chroma within it) from frame 1.
    RenderEffect* made = RenderEffect::create("ZU_Chroma_Key", layer);
    ASSERT_NE(made, nullptr);
    std::unique_ptr<RenderEffect> key(made);
    key->load(kytest::parseJson(R"({"name": "ZU_Chroma_Key", "data": [
        {"param_index": 2, "type": 5, "start_frame": 0, "frames": 2, "value": [150, 1000]}]})"),
              nullptr);
    std::unique_ptr<RenderEffect> copy(key->clone(other));
    ASSERT_NE(copy, nullptr);
    // The original is destroyed before the copy draws, so the copy has to hold its own animation
    // values and must not reach back into its source.
    key.reset();
    const GLTexture input = mFixture.texture(bands({kGreen, kWhite, kBlack}), false, true);
    // White at x = 12 survives similarity 150 at frame 0 and is removed by 1000 at frame 1, so the
    // same copy reads its value anew for each frame.
    EXPECT_EQ(kytest::pixelOf(mFixture.render(*copy, input, 0), 12, 4)[3], 255);
    EXPECT_EQ(kytest::pixelOf(mFixture.render(*copy, input, 1), 12, 4)[3], 0);
}

TEST_F(KeyEffectsDraw, TheMultipleKeyRemovesEachOfItsColoursAndKeepsTheRest) {
    kytest::FixtureLayer* layer = mFixture.addLayer("owner", 32, 8);
    const kytest::RgbaImage picture = bands({kGreen, kBlue, kGrey, Rgba{255, 0, 0, 255}});
    const GLTexture input = mFixture.texture(picture, false, true);
    MultipleColorKeyEffect key(layer);
    // Green and blue are removed by the same draw, while grey and red, which are not in the list,
    // pass.
    key.setKeyColors({Color(0, 1, 0, 1), Color(0, 0, 1, 1)});
    kytest::RgbaImage out = mFixture.render(key, input);
    EXPECT_EQ(kytest::pixelOf(out, 4, 4)[3], 0);
    EXPECT_EQ(kytest::pixelOf(out, 12, 4)[3], 0);
    EXPECT_TRUE(kytest::rgbaNear(kytest::pixelOf(out, 20, 4), kGrey, 1));
    EXPECT_EQ(kytest::pixelOf(out, 28, 4)[3], 255);
    // A new list replaces the old one; an empty list keys nothing.
    key.setKeyColors({Color(1, 0, 0, 1)});
    out = mFixture.render(key, input, 1);
    // Green is visible again once the list holds just red, so colours from the earlier call do not
    // linger.
    EXPECT_EQ(kytest::pixelOf(out, 4, 4)[3], 255);
    EXPECT_EQ(kytest::pixelOf(out, 28, 4)[3], 0);
    key.setKeyColors({});
    EXPECT_TRUE(kytest::picturesNear(mFixture.render(key, input, 2), picture, 1));
}

TEST_F(KeyEffectsDraw, TheMultipleKeysWidthsAreWorkingPixelsAtAnyScale) {
    mFixture.root().renderSettings()->setPreviewScale(50);
    kytest::FixtureLayer* layer = mFixture.addLayer("owner", 32, 32);
    MultipleColorKeyEffect key(layer);
    key.setEdgeThin(4);
    key.setEdgeFeather(2);
    mFixture.render(key, mFixture.texture(kytest::solidPicture(32, 32, kWhite), false, true));
    // Unlike the chroma key, which halves a width of 4 at this preview scale, this key draws 4 and
    // 2 as they were set. Sharing one scaling rule between the two would change one of them.
    EXPECT_FLOAT_EQ(key.edges().drawnThinWidth(), 4);
    EXPECT_FLOAT_EQ(key.edges().drawnFeatherRadius(), 2);
    EXPECT_NE(key.edges().thinDestination(), nullptr);
}

}  // namespace
