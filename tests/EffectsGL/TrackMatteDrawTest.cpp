// The track matte through the render root's real source pool, with mattes
// generated at build time.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Render/Core/TimeUnit.h"
#include "Render/Effects/TrackMatteEffect.h"
#include "Render/Graph/FrameRequestMap.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Media/AVSource.h"
#include "tests/support/EffectFixture.h"
#include "tests/support/GLTestEnvironment.h"

using namespace KYVideoEngine::Core;
using kytest::Rgba;

namespace {

// The path is only joined, not checked, so a name with no file behind it serves for the case where
// the matte cannot open.
std::string matte(const char* name) {
    return std::string(KY_FIXTURE_DIR) + "/" + name;
}

class TrackMatteDraw : public ::testing::Test {
protected:
    void SetUp() override {
        if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
        mLayer = mFixture.addLayer("owner", 64, 64);
        mInput = mFixture.texture(kytest::solidPicture(64, 64, {200, 100, 50, 255}));
    }

    // The alpha of the layer's picture through the matte at the centre.
    int alphaThrough(TrackMatteEffect& effect, int64_t frame = 0) {
        const kytest::RgbaImage out = mFixture.render(effect, mInput, frame);
        EXPECT_EQ(out.width(), 64);
        // EXPECT_EQ does not end the method, so an empty picture has to leave before a pixel is
        // read from it; -1 is no possible alpha.
        if (out.empty()) return -1;
        const Rgba centre = kytest::pixelOf(out, 32, 32);
        // The colour must come out as uploaded even where the matte brings the alpha to 0, so the
        // output is not premultiplied by the matte.
        EXPECT_TRUE(centre[0] == 200 && centre[1] == 100 && centre[2] == 50) << "colours are not scaled";
        return centre[3];
    }

    kytest::EffectFixture mFixture{64, 64};
    kytest::FixtureLayer* mLayer = nullptr;
    GLTexture mInput;
};

TEST_F(TrackMatteDraw, EachModeScalesAlphaByTheMattesLuminanceOrAlpha) {
    // Modes 0 and 1 use the matte's luminance and its inverse, 2 and 3 its alpha and the inverse.
    // Grey 0x40 is 64, so mode 0 gives 64 and mode 1 gives 255 - 64 = 191. The rows with 7 and -1,
    // outside that range, expect the layer's own alpha of 255 back.
    const struct {
        const char* file;
        int mode;
        int alpha;
    } cases[] = {
        {"matte_white.png", 0, 255}, {"matte_black.png", 0, 0},   {"matte_404040.png", 1, 191},
        {"matte_404040.png", 0, 64}, {"matte_black.png", 1, 255}, {"matte_white.png", 2, 255},
        {"matte_white.png", 3, 0},   {"matte_black.png", 7, 255}, {"matte_white.png", -1, 255},
    };
    for (const auto& c : cases) {
        TrackMatteEffect effect(mLayer);
        effect.setMattePath(matte(c.file));
        effect.setMatteType(c.mode);
        EXPECT_NEAR(alphaThrough(effect), c.alpha, 2) << c.file << " mode " << c.mode;
        ASSERT_NE(effect.matteSource(), nullptr);
        EXPECT_TRUE(effect.matteSource()->isValid());
    }
}

TEST_F(TrackMatteDraw, UntilTheFileOpensModes0And2HideAnd1And3Keep) {
    for (const std::string& path : {std::string(), matte("no_such_matte.png")}) {
        for (int mode : {0, 1, 2, 3}) {
            TrackMatteEffect effect(mLayer);
            if (!path.empty()) effect.setMattePath(path);
            effect.setMatteType(mode);
            // A matte that is not there counts as 0 for luminance and alpha alike: the direct
            // modes 0 and 2 give 0, the inverted modes 1 and 3 give 255 - 0 = 255.
            EXPECT_EQ(alphaThrough(effect), mode % 2 == 0 ? 0 : 255) << "'" << path << "' mode " << mode;
            FrameRequestMap requests;
            effect.collectSourceFrames(TimeUnit(int64_t{0}, 25.0), requests);
            EXPECT_TRUE(requests.empty()) << "nothing to decode ahead";
        }
    }
}

TEST_F(TrackMatteDraw, APathIsMadeASourceOnceAndANewOneReplacesIt) {
    TrackMatteEffect effect(mLayer);
    effect.setMattePath(matte("matte_white.png"));
    // The alpha is not wanted here; the call draws the effect, so that its source key can be read
    // afterwards.
    alphaThrough(effect);
    const std::string first = effect.sourceKey();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(mFixture.root().findSource(first), effect.matteSource());
    effect.setMattePath(matte("matte_white.png"));
    alphaThrough(effect, 1);
    EXPECT_EQ(effect.sourceKey(), first) << "the same path keeps its source";
    effect.setMattePath(matte("matte_black.png"));
    EXPECT_EQ(alphaThrough(effect, 2), 0);
    EXPECT_NE(effect.sourceKey(), first);
    // The pool is asked by the saved key, because by now the effect reports only the key of its
    // new source.
    EXPECT_EQ(mFixture.root().findSource(first), nullptr) << "the old source left the pool";
    // A new mode rebuilds the program only.
    const std::string second = effect.sourceKey();
    // The matte is still black, which gave 0 in mode 0, so 255 here shows that the new mode took
    // effect without a new source.
    effect.setMatteType(1);
    EXPECT_EQ(alphaThrough(effect, 3), 255);
    EXPECT_EQ(effect.sourceKey(), second);
    effect.release();
    EXPECT_EQ(effect.program(), nullptr);
    EXPECT_NE(mFixture.root().findSource(second), nullptr) << "a released matte keeps its source";
    EXPECT_EQ(alphaThrough(effect, 4), 255);
}

TEST_F(TrackMatteDraw, ABottomUpMatteOverATopDownLayerKeepsEachOrientation) {
    TrackMatteEffect effect(mLayer);
    effect.setMattePath(matte("matte_top_white.mp4"));
    for (bool bottomUp : {false, true}) {
        // One effect serves both passes while only the layer's picture changes orientation. That
        // picture is a single colour, so a difference between rows 8 and 56 can come only from the
        // matte.
        const kytest::RgbaImage out =
            mFixture.render(effect, mFixture.texture(kytest::solidPicture(64, 64, {9, 9, 9, 255}), bottomUp));
        ASSERT_NE(effect.matteSource(), nullptr);
        EXPECT_TRUE(effect.matteSource()->texture().isFlipped()) << "a decoded video is stored bottom-up";
        EXPECT_NEAR(kytest::pixelOf(out, 32, 8)[3], 255, 3) << "the matte's top half is white";
        EXPECT_NEAR(kytest::pixelOf(out, 32, 56)[3], 0, 3) << bottomUp;
    }
}

TEST_F(TrackMatteDraw, AVideoMatteFollowsTheLayersTime) {
    TrackMatteEffect effect(mLayer);
    effect.setMattePath(matte("matte_testsrc2.mp4"));
    const kytest::RgbaImage first = mFixture.render(effect, mInput, 0);
    const kytest::RgbaImage tenth = mFixture.render(effect, mInput, 10);
    EXPECT_GT(first.meanAbsDiff(tenth), 1.0) << "the matte moves";
    FrameRequestMap requests;
    effect.collectSourceFrames(TimeUnit(int64_t{10}, 25.0), requests);
    EXPECT_FALSE(requests.empty());

    // A layer starting 5 frames later shows the matte's frame 10 at 15.
    kytest::FixtureLayer* later = mFixture.addLayer("later", 64, 64);
    // Five frames at 25 a second are 0.2 s, so frame 15 of this layer lies 10 frames after its
    // start and must match the picture kept in tenth.
    later->setStartTime(TimeUnit(int64_t{5}, 25.0));
    TrackMatteEffect shifted(later);
    shifted.setMattePath(matte("matte_testsrc2.mp4"));
    EXPECT_TRUE(kytest::picturesNear(mFixture.render(shifted, mInput, 15), tenth, 1));
}

TEST(TrackMatteLife, ARootThatGoesFirstLeavesItsMattesNothingToRemove) {
    if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
    // The fixture is held by pointer so that the test can destroy it, and the root with it,
    // halfway through.
    auto fixture = std::make_unique<kytest::EffectFixture>(32, 32);
    kytest::FixtureLayer* layer = fixture->addLayer("owner", 32, 32);
    // The layer takes this effect over in addEffect and deletes it along with itself, so a smart
    // pointer here would delete it a second time.
    auto* effect = new TrackMatteEffect(layer);
    effect->setMattePath(matte("matte_white.png"));
    layer->addEffect(effect);
    fixture->render(*effect, fixture->texture(kytest::solidPicture(32, 32, {1, 2, 3, 255})));
    const std::string key = effect->sourceKey();
    ASSERT_NE(fixture->root().findSource(key), nullptr);
    // The root deletes its pool, then its layers with their effects.
    fixture.reset();

    kytest::EffectFixture again(32, 32);
    kytest::FixtureLayer* owner = again.addLayer("owner", 32, 32);
    // This effect is not added to the layer, so the test owns it. Declared after the fixture, it
    // is also destroyed before the root if the test ends early.
    auto kept = std::make_unique<TrackMatteEffect>(owner);
    kept->setMattePath(matte("matte_white.png"));
    again.render(*kept, again.texture(kytest::solidPicture(32, 32, {1, 2, 3, 255})));
    // The key is copied while the effect still exists, since the pool has to be searched with it
    // after the effect is gone.
    const std::string pooled = kept->sourceKey();
    kept.reset();
    EXPECT_EQ(again.root().findSource(pooled), nullptr) << "a matte that goes first takes its source along";
}

}  // namespace
