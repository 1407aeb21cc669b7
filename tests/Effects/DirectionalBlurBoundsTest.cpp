// The directional blur's data, bounds and uniforms without GL, and the
// held size of an effect's output.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "Render/Core/TimeUnit.h"
#include "Render/Effects/DirectionalBlurEffect.h"
#include "Render/Graph/LayerBounds.h"
#include "Render/Graph/RenderEffect.h"
#include "Render/Graph/RenderLayer.h"
#include "tests/support/EffectFixture.h"
#include "tests/support/GraphTestTemplate.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ParsedJson.h"

using namespace KYVideoEngine::Core;

namespace {

// Gives a fresh box for each check. expandBounds changes its argument in place, so a box used
// again would carry over the earlier growth.
LayerBounds boundsOf(int w, int h) {
    LayerBounds bounds;
    bounds.init(Vec2i(w, h));
    return bounds;
}

std::unique_ptr<DirectionalBlurEffect> blurWith(const std::string& data, RenderLayer* owner = nullptr,
                                                KYVideoEngine::Core::Config* config = nullptr) {
    auto effect = std::make_unique<DirectionalBlurEffect>(owner);
    // The data is pasted in as JSON text, so a file name has to bring its own quotes, while an
    // array is passed as it is.
    effect->load(kytest::parseJson(R"({"data":)" + data + "}"), config);
    return effect;
}

// The length is rounded to whole pixels before it is used. 0.4 becomes 0, so the call reports no
// change and leaves the box alone; 2.5 becomes 3, which adds 6 to each dimension and 3 to the
// origin and offset.
TEST(DirectionalBlurBounds, GrowsByTheRoundedLengthOnEverySide) {
    LayerBounds bounds = boundsOf(100, 50);
    EXPECT_FALSE(blurWith("[0,0.4]")->expandBounds(bounds, 0));
    EXPECT_EQ(bounds.mSize, Vec2i(100, 50));
    EXPECT_TRUE(blurWith("[0,2.5]")->expandBounds(bounds, 0));
    EXPECT_EQ(bounds.mSize, Vec2i(106, 56));
    EXPECT_EQ(bounds.mOrigin, Vec2(3, 3));
    EXPECT_EQ(bounds.mOffset, Vec2(3, 3));
}

TEST(DirectionalBlurBounds, WarnsOncePastTheRecommendedSize) {
    kytest::LogCapture log;
    // The same effect is used for the whole test, because it is the effect that remembers having
    // warned. A length of 60 makes 4000 into 4120, past the 4096 named in the text.
    auto effect = blurWith("[0,60]");
    LayerBounds bounds = boundsOf(4000, 3000);
    EXPECT_TRUE(effect->expandBounds(bounds, 0));
    EXPECT_EQ(bounds.mSize, Vec2i(4120, 3120));
    const char* warning =
        "(ADBE Motion Blur extended size:[4120, 3120], Origin Size:[4000, 3000]).It is not recommended that "
        "the "
        "material size exceed 4096.";
    EXPECT_EQ(log.count(warning), 1u);
    // Counting the bare level as well catches a second warning with other wording.
    EXPECT_EQ(log.count("[WARN]"), 1u);
    bounds = boundsOf(4000, 3000);
    effect->expandBounds(bounds, 1);
    EXPECT_EQ(log.count(warning), 1u);
    bounds = boundsOf(100, 100);
    effect->expandBounds(bounds, 0);
    EXPECT_EQ(log.count("[WARN]"), 1u);
}

TEST(DirectionalBlurBounds, TheTrackDrivesUpdateAndTheLiveBounds) {
    EXPECT_FALSE(blurWith("[90,10]")->isAnimated());
    kytest::GraphTestTemplate folder;
    // The string and the one-number set take no frame, which leaves length 4 at frame 0 and
    // direction 90 with length 10 at frame 1.
    folder.writeData("blur.json", R"([[0,4],"skip",[90,10],[1]])");
    kytest::EffectFixture fixture(100, 50);
    kytest::FixtureLayer* layer = fixture.addLayer("owner", 100, 50);
    // The unique_ptr lets go of the effect because it is handed to the layer next. The raw pointer
    // is kept only for the checks.
    DirectionalBlurEffect* effect = blurWith(R"("blur.json")", layer, &folder.config()).release();
    layer->addEffect(effect);
    EXPECT_TRUE(effect->isAnimated());
    effect->update(TimeUnit(int64_t{1}, 25.0));
    EXPECT_EQ(effect->direction(), 90.0f);
    EXPECT_EQ(effect->length(), 10.0f);
    // The owner's own bounds grow as its worked-out extent does.
    EXPECT_EQ(layer->bounds().mSize, Vec2i(120, 70));
    // This has to be a copy, because the layer's own bounds are reset before the comparison.
    const LayerBounds live = layer->bounds();
    Mat4 shifted;
    layer->bounds().reset();
    const LayerBounds worked = layer->expandedBounds(TimeUnit(int64_t{1}, 25.0), shifted);
    EXPECT_EQ(worked.mSize, live.mSize);
    EXPECT_EQ(worked.mOrigin, live.mOrigin);
    // The extent follows the time asked for, not the last update: at frame 0 the length is 4, so
    // the box is 108 by 58.
    EXPECT_EQ(layer->expandedBounds(TimeUnit(int64_t{0}, 25.0), shifted).mSize, Vec2i(108, 58));
    layer->bounds().reset();
    effect->update(TimeUnit(int64_t{7}, 25.0));
    // Frame 7 is past the end of the track and reads its last set.
    EXPECT_EQ(effect->length(), 10.0f);

    // A collapsed or adjustment owner is never grown.
    for (int32_t flag : {RenderLayer::kFlagCollapse, RenderLayer::kFlagAdjustment}) {
        kytest::FixtureLayer* other = fixture.addLayer("other", 100, 50);
        other->setFlags(flag, true);
        LayerBounds kept = boundsOf(100, 50);
        // The length of 10 would grow a box without an owner, so the refusal comes from the
        // owner's flag.
        EXPECT_FALSE(blurWith("[0,10]", other)->expandBounds(kept, 0));
    }
}

TEST(DirectionalBlurBounds, TheDirectionTermUsesTheScaledLength) {
    // Direction 0 runs along the texture's vertical axis, 90 along the
    // horizontal one.
    const Vec2 vertical = DirectionalBlurEffect::directionUniform(0.0f, 60.0f, 200.0f, 100.0f);
    EXPECT_NEAR(vertical.x(), 0.0f, 1e-6);
    // Each axis is divided by its own dimension: 60 / 100 = 0.6 down the height here, and 30 / 100
    // = 0.3 along the width below.
    EXPECT_NEAR(vertical.y(), 0.6f, 1e-6);
    const Vec2 horizontal = DirectionalBlurEffect::directionUniform(90.0f, 30.0f, 100.0f, 50.0f);
    // Only the size of the horizontal term is checked, not its sign.
    EXPECT_NEAR(std::fabs(horizontal.x()), 0.3f, 1e-6);
    EXPECT_NEAR(horizontal.y(), 0.0f, 1e-6);

    float quad[16];
    DirectionalBlurEffect::grownQuad(100.0f, 50.0f, 5.0f, quad);
    // Each row holds two corners as x, y, u, v. The texture coordinates run past 0 and 1 by the
    // same margin as the positions, 5 / 100 = 0.05 and 5 / 50 = 0.1, and v runs against y.
    const float expected[16] = {105, -5, 1.05f,  1.1f, 105, 55, 1.05f,  -0.1f,
                                -5,  -5, -0.05f, 1.1f, -5,  55, -0.05f, -0.1f};
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(quad[i], expected[i]) << i;
}

TEST(EffectOutputSize, HeldToOneAndTheLargestTexture) {
    EXPECT_EQ(RenderEffect::heldOutputSize(Vec2i(0, 0), 16384), Vec2i(1, 1));
    EXPECT_EQ(RenderEffect::heldOutputSize(Vec2i(-5, 30), 16384), Vec2i(1, 30));
    EXPECT_EQ(RenderEffect::heldOutputSize(Vec2i(100000, 2000000000), 8192), Vec2i(8192, 8192));
    // The lower hold wins over the limit, so even a limit of 0 gives a size of 1.
    EXPECT_EQ(RenderEffect::heldOutputSize(Vec2i(300, 200), 0), Vec2i(1, 1));
}

}  // namespace
