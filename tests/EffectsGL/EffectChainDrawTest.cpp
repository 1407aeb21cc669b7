// Effects named by a layer's JSON run in the layer's own chain when the
// composition draws.
#include <gtest/gtest.h>

#include "Render/Core/TimeUnit.h"
#include "Render/Graph/RenderManager.h"
#include "tests/support/DrawTestRoot.h"
#include "tests/support/EffectFixture.h"
#include "tests/support/GLTestEnvironment.h"
#include "tests/support/ParsedJson.h"
#include "tests/support/TexturePicture.h"

using namespace KYVideoEngine::Core;

namespace {

// Draws a fixture's whole composition instead of rendering an effect directly, so the effects run
// from the layer that loaded them. The frame method sets the root's time, renders and reads back
// the root's output, in that order. One test checks the colour that two effects leave behind, the
// other how often a layer is updated when its effect refers back to it.
class EffectChainDraw : public ::testing::Test {
protected:
    void SetUp() override {
        if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
    }

    kytest::RgbaImage frame(kytest::EffectFixture& fixture, int64_t index = 0) {
        fixture.root().setCurrentTime(TimeUnit(index, 25.0));
        fixture.root().renderFrame(GLTexture());
        return kytest::texturePicture(fixture.root().outputTexture(), fixture.width(), fixture.height());
    }
};

TEST_F(EffectChainDraw, ATemplateLayerDrawsTheEffectsItNames) {
    kytest::EffectFixture fixture(16, 16);
    kytest::FixtureLayer* layer =
        fixture.addPictureLayer("grey", kytest::solidPicture(16, 16, {128, 128, 128, 255}));
    layer->load(kytest::parseJson(R"({"effects":[{"name":"ZU_Gamma","data":2},
        {"name":"ZU_Color_Channel_Adjustment","data":[1,0,0,1]},{"name":"NOT_An_Effect"}]})"),
                &fixture.config());
    // Three names give two effects: the unknown one is passed over and the others stay.
    ASSERT_EQ(layer->effectCount(), 2u);
    // Gamma 2 takes 128 to 255 * (128 / 255)^2 = 64, and the channel adjustment, whose first value
    // is 1, brings red to 255.
    EXPECT_TRUE(kytest::rgbaNear(kytest::pixelOf(frame(fixture), 8, 8), {255, 64, 64, 255}));
}

TEST_F(EffectChainDraw, ALayerThatIsItsOwnTableIsUpdatedOnlyByItsComposition) {
    const auto updatesPerFrame = [this](bool withTable) {
        kytest::EffectFixture fixture(16, 16);
        kytest::FixtureLayer* layer =
            fixture.addPictureLayer("self", kytest::solidPicture(16, 16, {10, 200, 30, 255}), false, true);
        if (withTable) {
            layer->load(kytest::parseJson(R"({"effects":[{"name":"ZU_Look_Up_Image",
                "data":{"layer":"self","type":1,"intensity":50}}]})"),
                        nullptr);
        }
        frame(fixture, 0);
        // Only the second frame is counted, so updates that belong to the first draw are left out.
        const int first = layer->updates();
        frame(fixture, 1);
        return layer->updates() - first;
    };
    EXPECT_EQ(updatesPerFrame(true), updatesPerFrame(false));
}

}  // namespace
