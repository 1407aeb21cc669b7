// The floor reflection's parameters, tracks, geometry and bounds, without GL.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "Render/Core/Rect.h"
#include "Render/Effects/Reflect.h"
#include "Render/Graph/LayerBounds.h"
#include "Render/Graph/RenderLayer.h"
#include "tests/support/EffectFixture.h"
#include "tests/support/GraphTestTemplate.h"
#include "tests/support/ParsedJson.h"

using namespace KYVideoEngine::Core;

namespace {

// expandBounds writes into the bounds it is given, so the tests take new ones before a call whose
// resulting size they check.
LayerBounds boundsOf(int w, int h) {
    LayerBounds bounds;
    bounds.init(Vec2i(w, h));
    return bounds;
}

// The inline set: floor x, y, angle, distance, falloff, skew, tint r, g, b,
// a, opacity, blur type, amount, offset, falloff, blend style.
std::unique_ptr<Reflect> reflectWith(const std::string& numbers, RenderLayer* owner = nullptr) {
    auto effect = std::make_unique<Reflect>(owner);
    effect->load(kytest::parseJson(R"({"data":[)" + numbers + "]}"), nullptr);
    return effect;
}

// Point i (x, y) of a quad of four (x, y, u, v) vertices.
Vec2 corner(const std::vector<float>& quad, int i) {
    // Entries 4 * i and 4 * i + 1 hold the position and the next two the texture coordinates:
    // point 1 is read from entries 4 and 5.
    return Vec2(quad[4 * i], quad[4 * i + 1]);
}

TEST(ReflectGeometry, TheDefaultFloorAtTheTopLeftMirrorsUpwards) {
    Reflect effect(nullptr);
    LayerBounds bounds = boundsOf(200, 100);
    // The content covers y 0 to 100 and its mirror image y -100 to 0, so the joined box starts at
    // -100 and is 200 high. The origin moves down by 100 to keep the content where it was.
    EXPECT_TRUE(effect.expandBounds(bounds, 0));
    EXPECT_EQ(effect.reflectionBox(), Rect(0, -100, 200, 200));
    EXPECT_EQ(effect.maxDistance(), 0.0f);
    EXPECT_EQ(bounds.mSize, Vec2i(200, 200));
    EXPECT_EQ(bounds.mOrigin, Vec2(0, 100));
    EXPECT_EQ(bounds.mOffset, Vec2(0, 100));
    // The mirror image samples the input at the corners' own coordinates.
    ASSERT_EQ(effect.reflectedQuad().size(), 16u);
    // Point 1 is the content's bottom left corner, (0, 100), which a floor at y 0 sends to (0,
    // -100). Its v in entry 7 stays 0, while the top left corner has v 1 in entry 3.
    EXPECT_EQ(corner(effect.reflectedQuad(), 1), Vec2(0, -100));
    EXPECT_EQ(effect.reflectedQuad()[7], 0.0f);
    EXPECT_EQ(effect.sourceQuad()[3], 1.0f);
}

TEST(ReflectGeometry, AFloorUnderTheContentMirrorsDownwards) {
    auto effect = reflectWith("0,100,0,100,0.5,0,1,1,1,1,100,1,0,0,0,1");
    LayerBounds bounds = boundsOf(200, 100);
    EXPECT_TRUE(effect->expandBounds(bounds, 0));
    EXPECT_EQ(effect->reflectionBox(), Rect(0, 0, 200, 200));
    EXPECT_EQ(effect->maxDistance(), 100.0f);
    EXPECT_EQ(bounds.mOrigin, Vec2(0, 0));
    EXPECT_EQ(bounds.mSize, Vec2i(200, 200));
    // Mirroring takes y to 2 * 100 - y: the top left corner goes from 0 to 200, and the bottom
    // left one lies on the floor and stays at 100.
    EXPECT_EQ(corner(effect->reflectedQuad(), 0), Vec2(0, 200));
    EXPECT_EQ(corner(effect->reflectedQuad(), 1), Vec2(0, 100));

    // A floor halfway down mirrors the content into its own box.
    auto inside = reflectWith("0,50,0,100,0.5,0,1,1,1,1,100,1,0,0,0,1");
    LayerBounds kept = boundsOf(200, 100);
    // With the floor at 50, y 0 and y 100 change places, so the mirror image covers the same 100
    // rows and there is nothing to enlarge.
    EXPECT_FALSE(inside->expandBounds(kept, 0));
    EXPECT_EQ(kept.mSize, Vec2i(200, 100));
}

TEST(ReflectGeometry, SkewShearsTheMirrorAlongTheFloorWithinEightyNineDegrees) {
    // The sixth number is the skew. At 45 degrees the shift equals the height above the floor, 100
    // * tan(45) = 100.
    auto effect = reflectWith("0,100,0,100,0.5,45,1,1,1,1,100,1,0,0,0,1");
    LayerBounds bounds = boundsOf(200, 100);
    effect->expandBounds(bounds, 0);
    // The mirrored top corners move 100 to the right, the bottom ones stay.
    EXPECT_TRUE(corner(effect->reflectedQuad(), 0).fuzzyEquals(Vec2(100, 200), 1e-3));
    EXPECT_TRUE(corner(effect->reflectedQuad(), 3).fuzzyEquals(Vec2(300, 200), 1e-3));
    EXPECT_EQ(corner(effect->reflectedQuad(), 1), Vec2(0, 100));
    // The lower edge of the sheared image runs from x 100 to 300; joined with the content from 0
    // to 200 that makes a width of 300.
    EXPECT_EQ(bounds.mSize, Vec2i(300, 200));

    auto steep = reflectWith("0,100,0,100,0.5,89.9,1,1,1,1,100,1,0,0,0,1");
    LayerBounds steepBounds = boundsOf(200, 100);
    steep->expandBounds(steepBounds, 0);
    // The skew of 89.9 is held at 89, whose tangent is about 57.29, giving a shift near 5729 and a
    // width near 5929. The constant turns degrees into radians, and the tolerance below is
    // relative because float error grows with the shift.
    const float shift = 100.0f * std::tan(89.0f * 0.017453292f);
    EXPECT_NEAR(corner(steep->reflectedQuad(), 0).x(), shift, shift * 1e-5f);
    EXPECT_EQ(steepBounds.mSize.x(), static_cast<int>(std::round(shift)) + 200);
}

TEST(ReflectGeometry, AnActiveBlurGrowsTheBoxOnEverySide) {
    // Blur amount 10: 2 * 100 * 10 / 100 = 20 more on each side.
    auto blurred = reflectWith("0,100,0,100,0.5,0,1,1,1,1,100,1,10,0,0.5,1");
    LayerBounds bounds = boundsOf(200, 100);
    blurred->expandBounds(bounds, 0);
    EXPECT_EQ(blurred->reflectionBox(), Rect(-20, -20, 240, 240));
    EXPECT_EQ(bounds.mOrigin, Vec2(20, 20));
    EXPECT_EQ(bounds.mSize, Vec2i(240, 240));
    // Either value can switch the blur off: the first set has an amount of 0.01, the second an
    // amount of 10 but a blur falloff of 0.99. The box then gets no margin.
    for (const char* off :
         {"0,100,0,100,0.5,0,1,1,1,1,100,1,0.01,0,0.5,1", "0,100,0,100,0.5,0,1,1,1,1,100,1,10,0,0.99,1"}) {
        auto still = reflectWith(off);
        LayerBounds plain = boundsOf(200, 100);
        still->expandBounds(plain, 0);
        EXPECT_EQ(still->reflectionBox(), Rect(0, 0, 200, 200)) << off;
        EXPECT_FALSE(still->frameParams().blurActive()) << off;
    }
}

TEST(ReflectGeometry, ShortOrMistypedValueSetsAreSkipped) {
    // The first set lacks the last of the sixteen numbers; the second has 1.5 for the blur type,
    // which must be whole. Both ask for a floor at y 100, so finding (0, 0) shows that the whole
    // set was refused and not just the faulty entry.
    for (const char* numbers :
         {"0,100,0,100,0.5,0,1,1,1,1,100,1,0,0,0", "0,100,0,100,0.5,0,1,1,1,1,100,1.5,0,0,0,1"}) {
        auto effect = reflectWith(numbers);
        LayerBounds bounds = boundsOf(200, 100);
        effect->expandBounds(bounds, 0);
        EXPECT_EQ(effect->frameParams().floorPosition, Vec2(0, 0)) << numbers;
    }
}

TEST(ReflectGeometry, NamedTracksApplyEveryFrameAndFileDefaultsReset) {
    kytest::GraphTestTemplate folder;
    folder.writeData("angle.json", R"({"angle":{"index":5,"value":[0,90,"x",180]}})");
    folder.writeData("floor.json", R"({"floor_pos":{"value":[[0,100],"skip",[7]]},"color":{"value":[[1,0]]},
                                       "blend_style":{"value":[2,2.5,3]},"alpha":{"value":[50]}})");
    auto angle = std::make_unique<Reflect>(nullptr);
    angle->load(kytest::parseJson(R"({"data":"angle.json"})"), &folder.config());
    EXPECT_TRUE(angle->isAnimated());
    // These two setters are there to be overruled: once tracks are loaded, expandBounds takes the
    // frame's values from them.
    angle->setFloorPosition(Vec2(0, 100));
    angle->setDistance(20);
    LayerBounds bounds = boundsOf(200, 100);
    // Frame 6 is one past the track's start at 5 and gets the second value, 90. Further down,
    // frame 0 lies before the start and gets the first value, and frame 100 lies past the end and
    // gets the last.
    angle->expandBounds(bounds, 6);
    EXPECT_EQ(angle->frameParams().angle, 90.0f);
    // The other tracks hold their one default each frame, over the setters.
    EXPECT_EQ(angle->frameParams().floorPosition, Vec2(0, 0));
    EXPECT_EQ(angle->frameParams().distance, 100.0f);
    EXPECT_EQ(angle->frameParams().blurFalloff, 0.5f);
    bounds = boundsOf(200, 100);
    angle->expandBounds(bounds, 0);
    EXPECT_EQ(angle->frameParams().angle, 0.0f);
    angle->expandBounds(bounds, 100);
    EXPECT_EQ(angle->frameParams().angle, 180.0f);

    Reflect floor(nullptr);
    floor.load(kytest::parseJson(R"({"data":"floor.json"})"), &folder.config());
    bounds = boundsOf(200, 100);
    floor.expandBounds(bounds, 0);
    EXPECT_EQ(floor.frameParams().floorPosition, Vec2(0, 100));
    // The track gives just red 1 and green 0; the components left out are filled with 1.
    EXPECT_EQ(floor.frameParams().tintColor, Color(1, 0, 1, 1));
    EXPECT_EQ(floor.frameParams().blendStyle, 2);
    EXPECT_EQ(floor.frameParams().opacity, 50.0f);
    bounds = boundsOf(200, 100);
    floor.expandBounds(bounds, 1);
    // The string between the two positions takes up no frame, so frame 1 already reads [7], with
    // the missing y taken as 0. In the same way 2.5 is dropped from the blend styles and frame 1
    // reads 3.
    EXPECT_EQ(floor.frameParams().floorPosition, Vec2(7, 0));
    EXPECT_EQ(floor.frameParams().blendStyle, 3);

    // A missing file, data of the wrong type and no data at all each leave the effect without
    // tracks.
    for (const char* entry : {R"({"data":"missing.json"})", R"({"data":{}})", R"({})"}) {
        Reflect none(nullptr);
        none.load(kytest::parseJson(entry), &folder.config());
        EXPECT_FALSE(none.isAnimated()) << entry;
    }
}

TEST(ReflectGeometry, SettersThatShapeTheGeometryRebuildIt) {
    Reflect effect(nullptr);
    LayerBounds bounds = boundsOf(200, 100);
    effect.expandBounds(bounds, 0);
    EXPECT_EQ(effect.reflectionBox(), Rect(0, -100, 200, 200));
    // The bounds have the same size as before, so the setter itself has to mark the geometry as
    // out of date; otherwise the box from the first call would come back.
    effect.setFloorPosition(Vec2(0, 100));
    bounds = boundsOf(200, 100);
    effect.expandBounds(bounds, 0);
    EXPECT_EQ(effect.reflectionBox(), Rect(0, 0, 200, 200));
    effect.setAngle(90);
    bounds = boundsOf(200, 100);
    effect.expandBounds(bounds, 0);
    // At 90 degrees the floor is the vertical line through x 0, and content from 0 to 200 is
    // mirrored to -200 to 0.
    EXPECT_EQ(effect.reflectionBox().x(), -200.0f);
    effect.setAngle(0);
    effect.setBlurFalloff(0.5f);
    effect.setBlurAmount(10);
    bounds = boundsOf(200, 100);
    effect.expandBounds(bounds, 0);
    EXPECT_EQ(effect.reflectionBox(), Rect(-20, -20, 240, 240));
    effect.setSkew(45);
    bounds = boundsOf(200, 100);
    effect.expandBounds(bounds, 0);
    // The content is 200 wide, the skew adds 100, and the blur adds 20 on the left and on the
    // right: 340.
    EXPECT_EQ(effect.reflectionBox().width(), 340.0f);
}

TEST(ReflectGeometry, ACollapsedOrAdjustmentOwnerIsNeverEnlarged) {
    kytest::EffectFixture fixture(200, 100);
    // The default floor would double the height, as in the first test, so the unchanged size can
    // be put down to the flag.
    for (int32_t flag : {RenderLayer::kFlagCollapse, RenderLayer::kFlagAdjustment}) {
        kytest::FixtureLayer* layer = fixture.addLayer("owner", 200, 100);
        layer->setFlags(flag, true);
        Reflect effect(layer);
        LayerBounds bounds = boundsOf(200, 100);
        EXPECT_FALSE(effect.expandBounds(bounds, 0));
        EXPECT_EQ(bounds.mSize, Vec2i(200, 100));
    }
}

TEST(ReflectGeometry, TheCloneKeepsTracksAndValues) {
    // Distance 50, blend style 3 and a floor at y 100 all differ from the defaults, so a clone
    // that lost its values would fail below.
    auto effect = reflectWith("0,100,0,50,0.5,0,1,0,0,1,50,2,0,0,0,3");
    std::unique_ptr<RenderEffect> copy(effect->clone(nullptr));
    ASSERT_NE(copy, nullptr);
    auto* reflect = static_cast<Reflect*>(copy.get());
    LayerBounds bounds = boundsOf(200, 100);
    // The clone needs its own expandBounds call before its frame values and box are read.
    reflect->expandBounds(bounds, 0);
    EXPECT_EQ(reflect->frameParams().blendStyle, 3);
    EXPECT_EQ(reflect->frameParams().distance, 50.0f);
    EXPECT_EQ(reflect->reflectionBox(), Rect(0, 0, 200, 200));
    EXPECT_EQ(reflect->matchName(), "VIDEOCOPILOT VCReflect");
}

}  // namespace
