// Motion tile, channel shift and venetian blinds without GL: their data,
// the tile's box and uniforms, the shift's transforms, the blinds' tables.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "Render/Core/TimeUnit.h"
#include "Render/Effects/ChannelShift.h"
#include "Render/Effects/MotionTileEffect.h"
#include "Render/Effects/VenetianBlindsEffect.h"
#include "Render/Graph/LayerBounds.h"
#include "Render/Graph/RenderLayer.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Media/RenderSettings.h"
#include "tests/support/EffectFixture.h"
#include "tests/support/GraphTestTemplate.h"
#include "tests/support/ParsedJson.h"

using namespace KYVideoEngine::Core;

namespace {

// Checks three effects through their CPU-side results, with loaded() building each one from a JSON
// entry. A config is passed when the entry names a data file, and an owner layer when the preview
// scale or layer flags matter. For the tile, expandBounds() picks the pack for a frame and resizes
// the box in place, and uniforms() then works from that box. The channel shift needs
// computeTransforms() before its transforms are read. Values kept in tracks follow the frame given
// to update().
template <class Effect>
std::unique_ptr<Effect> loaded(const std::string& entry, KYVideoEngine::Core::Config* config = nullptr,
                               RenderLayer* owner = nullptr) {
    auto effect = std::make_unique<Effect>(owner);
    effect->load(kytest::parseJson(entry), config);
    return effect;
}

// Gives a box without any expansion yet. expandBounds() changes the box it is handed, so each
// check starts from a new one.
LayerBounds boundsOf(int w, int h) {
    LayerBounds bounds;
    bounds.init(Vec2i(w, h));
    return bounds;
}

TEST(MotionTile, OutputFactorsScaleTheBoxAboutTheContent) {
    // The nine values are centre x and y, tile width and height, output width and height, mirror
    // edges, phase and horizontal phase shift. The sizes are percentages, so 200 doubles the
    // width.
    auto doubled = loaded<MotionTileEffect>(R"({"data":[0,0,100,100,200,100,0,0,0]})");
    LayerBounds wide = boundsOf(101, 40);
    EXPECT_TRUE(doubled->expandBounds(wide, 0));
    EXPECT_EQ(wide.mSize, Vec2i(202, 40));
    // The growth of 202 - 101 = 101 is split over both sides, and the half pixel is dropped: 50.5
    // becomes 50.
    EXPECT_EQ(wide.mOrigin, Vec2(50, 0));
    EXPECT_EQ(wide.mOffset, Vec2(50, 0));

    auto halved = loaded<MotionTileEffect>(R"({"data":[0,0,100,100,50,100,0,0,0]})");
    LayerBounds narrow = boundsOf(100, 40);
    EXPECT_TRUE(halved->expandBounds(narrow, 0));
    EXPECT_EQ(narrow.mSize, Vec2i(50, 40));
    // A smaller output gives a negative shift: (50 - 100) / 2 = -25.
    EXPECT_EQ(narrow.mOrigin, Vec2(-25, 0));
    EXPECT_EQ(narrow.mOffset, Vec2(-25, 0));

    auto same = loaded<MotionTileEffect>(R"({"data":[0,0,50,50,100,100,1,90,1]})");
    LayerBounds kept = boundsOf(37, 91);
    // Only the output factors decide this result. The tile size, phase and mirror flag differ from
    // their defaults here, and the box still stays as it was.
    EXPECT_FALSE(same->expandBounds(kept, 0));
    EXPECT_EQ(kept.mSize, Vec2i(37, 91));
}

TEST(MotionTile, SkipsShortPacksAndDefaultsToWholeTiles) {
    kytest::GraphTestTemplate folder;
    folder.writeData("tile.json", R"([[0,0,100,100,100,100,0,0,0],[1,2,3],[0,0,100,100,100,100,0.5,0,0],
                                      [5,5,50,50,300,300,1,180,1]])");
    auto file = loaded<MotionTileEffect>(R"({"data":"tile.json"})", &folder.config());
    // Two of the four packs drop out: the one with three values, and the one whose mirror flag is
    // 0.5 instead of a whole number.
    ASSERT_EQ(file->dataFrames().size(), 2u);
    EXPECT_TRUE(file->isAnimated());
    LayerBounds bounds = boundsOf(10, 10);
    // A negative frame takes the last pack.
    EXPECT_TRUE(file->expandBounds(bounds, -1));
    EXPECT_TRUE(file->current().mirrorEdges);
    EXPECT_TRUE(file->current().horizontalPhaseShift);
    EXPECT_EQ(file->current().phase, 180.0f);
    EXPECT_EQ(bounds.mSize, Vec2i(30, 30));

    // Eight values, no data at all and a file that does not exist end the same way: no packs, and
    // defaults of 1.0, which stand for 100 percent.
    for (const char* entry :
         {R"({"data":[0,0,100,100,200,200,0,0]})", R"({})", R"({"data":"missing.json"})"}) {
        auto none = loaded<MotionTileEffect>(entry, &folder.config());
        EXPECT_TRUE(none->dataFrames().empty()) << entry;
        EXPECT_EQ(none->current().tileWidth, 1.0f);
        EXPECT_EQ(none->current().outputHeight, 1.0f);
        LayerBounds untouched = boundsOf(10, 10);
        EXPECT_FALSE(none->expandBounds(untouched, 0));
    }
}

TEST(MotionTile, UniformsAtThePreviewScale) {
    kytest::EffectFixture fixture(100, 100);
    kytest::FixtureLayer* layer = fixture.addLayer("owner", 100, 100);
    fixture.root().renderSettings()->setPreviewScale(50);
    auto effect = loaded<MotionTileEffect>(R"({"data":[50,50,0,50,200,200,1,-540,0]})", nullptr, layer);
    LayerBounds bounds = boundsOf(100, 100);
    // uniforms() needs the enlarged box: 200 percent output turns 100 by 100 into 200 by 200 with
    // an offset of 50.
    effect->expandBounds(bounds, 0);
    const MotionTileEffect::Uniforms u = effect->uniforms(bounds);
    // The preview scale of 50 halves the box's figures: offset 50 to 25, source 100 to 50 and view
    // port 200 to 100.
    EXPECT_EQ(u.origin, Vec2(25, 25));
    EXPECT_EQ(u.sourceSize, Vec2(50, 50));
    EXPECT_EQ(u.viewPort, Vec2(100, 100));
    EXPECT_EQ(u.center, Vec2(25, 25));
    // A tile width of 0 is held at 1e-5; the phase comes into [0, 2).
    EXPECT_FLOAT_EQ(u.tileSize.x(), 50.0f * 1e-5f);
    EXPECT_FLOAT_EQ(u.tileSize.y(), 25.0f);
    // This entry grows as the tile width shrinks, so a width of exactly 0 would make it infinite;
    // the y entry below is 1 / 0.5 = 2.
    EXPECT_TRUE(std::isfinite(u.affine[0]));
    EXPECT_FLOAT_EQ(u.affine[4], 2.0f);
    // The phase counts in turns: -540 / 360 = -1.5, and adding 2 brings it to 0.5.
    EXPECT_FLOAT_EQ(u.offsetPhase, 0.5f);
    EXPECT_EQ(u.isMirror, 1.0f);
    EXPECT_EQ(u.direction, 0.0f);
}

TEST(MotionTile, ACollapsedOrAdjustmentOwnerKeepsItsBounds) {
    kytest::EffectFixture fixture(40, 40);
    for (int32_t flag : {RenderLayer::kFlagCollapse, RenderLayer::kFlagAdjustment}) {
        kytest::FixtureLayer* layer = fixture.addLayer("owner", 40, 40);
        layer->setFlags(flag, true);
        auto effect = loaded<MotionTileEffect>(R"({"data":[0,0,100,100,200,200,0,0,0]})", nullptr, layer);
        LayerBounds bounds = boundsOf(40, 40);
        // The pack asks for 200 percent, so without the owner's flag the box would have doubled to
        // 80 by 80.
        EXPECT_FALSE(effect->expandBounds(bounds, 0));
        EXPECT_EQ(bounds.mSize, Vec2i(40, 40));
    }
}

TEST(ChannelShift, ReadsInlineValuesAndNamedTracks) {
    // The nine values are order, angle, distance, three scales and three lightness values, the
    // last six in percent. Lightness may be negative.
    auto inline9 = loaded<ChannelShift>(R"({"data":[3,45,12,100,50,0,100,-50,0]})");
    EXPECT_EQ(inline9->order(), 3);
    EXPECT_EQ(inline9->angle(), 45.0f);
    EXPECT_EQ(inline9->distance(), 12.0f);
    EXPECT_EQ(inline9->scale(), Vec3(1.0f, 0.5f, 0.0f));
    EXPECT_EQ(inline9->lightness(), Vec3(1.0f, -0.5f, 0.0f));
    EXPECT_FALSE(inline9->isAnimated());
    for (const char* entry :
         {R"({"data":[3,45,12,100,50,0,100,-50]})", R"({"data":[3.5,45,12,100,50,0,100,-50,0]})"}) {
        // One value too few, or an order that is not whole, rejects the entire pack, so the
        // distance of 12 is lost along with the order.
        auto skipped = loaded<ChannelShift>(entry);
        EXPECT_EQ(skipped->order(), 1) << entry;
        EXPECT_EQ(skipped->distance(), 0.0f) << entry;
    }

    kytest::GraphTestTemplate folder;
    // Entries of the wrong type are left out of a track, so angle becomes 10, 20, 30. Its index of
    // 2 is the frame where the track begins.
    folder.writeData("shift.json", R"({"angle":{"index":2,"value":[10,20,"x",30]},"distance":{"value":[5]},
                                       "lightness":{"value":[[50],"skip",[10,20,30]]},"other":1})");
    auto named = loaded<ChannelShift>(R"({"data":"shift.json"})", &folder.config());
    EXPECT_TRUE(named->isAnimated());
    // Without "order" it stays 1; without "scale" the scale stays whole.
    EXPECT_EQ(named->order(), 1);
    named->update(TimeUnit(int64_t{0}, 25.0));
    EXPECT_EQ(named->angle(), 10.0f);
    EXPECT_EQ(named->distance(), 5.0f);
    EXPECT_EQ(named->scale(), Vec3(1, 1, 1));
    // The lightness entry [50] fills only the first channel; the missing two count as 0.
    EXPECT_EQ(named->lightness(), Vec3(0.5f, 0.0f, 0.0f));
    named->update(TimeUnit(int64_t{3}, 25.0));
    // Frame 3 is one past the start at 2, which selects the second value. Frame 0 above lies
    // before the start and reads the first, and frame 40 below holds the last.
    EXPECT_EQ(named->angle(), 20.0f);
    named->update(TimeUnit(int64_t{40}, 25.0));
    EXPECT_EQ(named->angle(), 30.0f);
    EXPECT_EQ(named->lightness(), Vec3(0.1f, 0.2f, 0.3f));
}

TEST(ChannelShift, OrdersMoveTheChannelsApart) {
    EXPECT_EQ(ChannelShift::orderMultipliers(1), Vec3(-1, 0, 1));
    EXPECT_EQ(ChannelShift::orderMultipliers(4), Vec3(1, -1, 0));
    EXPECT_EQ(ChannelShift::orderMultipliers(6), Vec3(1, 0, -1));
    // Orders outside the table, on either side, give the same multiplier to all three channels, so
    // they move together.
    EXPECT_EQ(ChannelShift::orderMultipliers(0), Vec3(1, 1, 1));
    EXPECT_EQ(ChannelShift::orderMultipliers(7), Vec3(1, 1, 1));

    auto effect = loaded<ChannelShift>(R"({"data":[1,0,10,100,100,50,0,0,0]})");
    // The transforms hold nothing for this size until this call. Scaling is about the centre, (20,
    // 10) for a 40 by 20 picture.
    effect->computeTransforms(Vec2i(40, 20));
    // Red reads 10 pixels to the left, blue 10 to the right (blue also at
    // half scale about the centre), green in place.
    EXPECT_EQ(effect->redTransform().map(Vec2(20, 10)), Vec2(10, 10));
    EXPECT_EQ(effect->greenTransform().map(Vec2(20, 10)), Vec2(20, 10));
    EXPECT_EQ(effect->blueTransform().map(Vec2(20, 10)), Vec2(30, 10));
    // One pixel right of the centre reads two pixels further out at half scale: 30 + 1 / 0.5 = 32.
    EXPECT_EQ(effect->blueTransform().map(Vec2(21, 10)), Vec2(32, 10));

    auto upwards = loaded<ChannelShift>(R"({"data":[2,90,10,0,100,100,0,0,0]})");
    upwards->computeTransforms(Vec2i(40, 20));
    // A scale of 0 reads the shifted centre everywhere. At 90 degrees the
    // shift points down the screen, which is -y in the program's y-up
    // pixels.
    EXPECT_EQ(upwards->redTransform().map(Vec2(3, 4)), Vec2(20, 20));
    // The tolerance is there because the cosine of 90 degrees is not exactly 0 in floating point.
    EXPECT_TRUE(upwards->greenTransform().map(Vec2(20, 10)).fuzzyEquals(Vec2(20, 0), 1e-4));
}

TEST(VenetianBlinds, ReadsValuesAndTracksOfOneOrMoreValues) {
    auto values = loaded<VenetianBlindsEffect>(R"({"data":[50,30,40,2]})");
    EXPECT_EQ(values->completion(), 0.5f);
    EXPECT_EQ(values->direction(), 30.0f);
    EXPECT_EQ(values->stripeWidth(), 40.0f);
    EXPECT_EQ(values->feather(), 2.0f);
    EXPECT_FALSE(values->isAnimated());
    // Three values are one short, so the pack is refused as a whole and the width is 0 rather than
    // 40.
    EXPECT_EQ(loaded<VenetianBlindsEffect>(R"({"data":[50,30,40]})")->stripeWidth(), 0.0f);

    kytest::GraphTestTemplate folder;
    folder.writeData("blinds.json",
                     R"({"completion":{"index":10,"value":[0,50,100]},"width":{"value":[25]}})");
    auto tracks = loaded<VenetianBlindsEffect>(R"({"data":"blinds.json"})", &folder.config());
    EXPECT_TRUE(tracks->isAnimated());
    // Tracks already have values after load(), before any update().
    EXPECT_EQ(tracks->stripeWidth(), 25.0f);
    EXPECT_EQ(tracks->completion(), 0.0f);
    tracks->update(TimeUnit(int64_t{11}, 25.0));
    // The completion track starts at frame 10, so frame 11 reads its second entry: 50 percent, or
    // 0.5.
    EXPECT_EQ(tracks->completion(), 0.5f);
    tracks->update(TimeUnit(int64_t{90}, 25.0));
    EXPECT_EQ(tracks->completion(), 1.0f);
    tracks->update(TimeUnit(int64_t{3}, 25.0));
    // Going back to frame 3, before the start, returns to the first value, so the result depends
    // on the frame and not on the updates before it.
    EXPECT_EQ(tracks->completion(), 0.0f);
    EXPECT_EQ(tracks->stripeWidth(), 25.0f);
}

TEST(VenetianBlinds, StartPointAndCornerByQuadrant) {
    const Vec2i size(200, 100);
    Vec2 start;
    Vec4 corner;
    struct Case {
        float direction;
        Vec2 start;
        Vec4 corner;
    };
    // Each quadrant includes its lower bound: 89 still belongs to the first, 90 opens the second.
    // Angles outside one turn are reduced, so -90 matches 270 and 450 matches 90. The start point
    // is always one end of the diagonal in corner.
    const Case cases[] = {
        {0, Vec2(0, 100), Vec4(200, 0, 0, 100)},    {89, Vec2(0, 100), Vec4(200, 0, 0, 100)},
        {90, Vec2(200, 100), Vec4(0, 0, 200, 100)}, {180, Vec2(200, 0), Vec4(200, 0, 0, 100)},
        {270, Vec2(0, 0), Vec4(0, 0, 200, 100)},    {-90, Vec2(0, 0), Vec4(0, 0, 200, 100)},
        {450, Vec2(200, 100), Vec4(0, 0, 200, 100)}};
    for (const Case& c : cases) {
        VenetianBlindsEffect::startAndCorner(c.direction, size, start, corner);
        EXPECT_EQ(start, c.start) << c.direction;
        EXPECT_EQ(corner, c.corner) << c.direction;
    }
}

}  // namespace
