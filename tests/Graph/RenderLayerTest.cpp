/*
 * Tests what a single layer does with its JSON: its time range, stretch and remapping, its effect
 * list and its copy. Null layers serve for most of this, since they need no source. only() wraps a
 * layer's JSON in a 25 fps composition and returns the loaded layer, and at() makes the times to
 * probe it with. The expected values follow from frames divided by 25, except where a test takes
 * the composition's rate away.
 */
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "Render/Core/TimeRemapper.h"
#include "Render/Graph/RenderAVLayer.h"
#include "Render/Graph/RenderComp.h"
#include "Render/Graph/RenderEffect.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Graph/RenderNullLayer.h"
#include "tests/support/GraphTestTemplate.h"
#include "tests/support/GrowEffect.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoneEffect.h"
#include "tests/support/MathPrinters.h"

using namespace KYVideoEngine::Core;

namespace {

class RenderLayerTest : public ::testing::Test {
protected:
    // A 25 fps composition of 200 frames with the given layers.
    RenderComp* comp(const std::string& layers) {
        // The counter gives each composition its own name, so a test can load several one after
        // another.
        return tpl.loadComp(R"({"fps": 25, "duration": 200, "size": [100, 100], "layers": [)" + layers + "]}",
                            "comp" + std::to_string(++count));
    }
    RenderLayer* only(const std::string& layerJson) {
        RenderComp* c = comp(layerJson);
        // A wrong count is recorded but doesn't end the function, hence the check for an empty
        // list before front().
        EXPECT_EQ(c->layerCount(), 1u);
        return c->layers().empty() ? nullptr : c->layers().front();
    }
    static TimeUnit at(double seconds) { return TimeUnit(seconds, 25.0); }

    kytest::GraphTestTemplate tpl;
    int count = 0;
};

TEST_F(RenderLayerTest, ANewLayerIsEnabledAtNormalSpeedAndNeverActive) {
    RenderLayer* layer = only(R"({"type": 1024})");
    // rfind with position 0 looks for the prefix at the very start. The rest of the generated uuid
    // isn't checked.
    EXPECT_EQ(layer->uuid().rfind("add_new_layer_", 0), 0u);
    EXPECT_TRUE(layer->isEnabled());
    EXPECT_DOUBLE_EQ(layer->stretch(), 1.0);
    EXPECT_DOUBLE_EQ(layer->startTime().rate(), 25.0);
    // Without a range the duration is zero, so not even time 0 lies inside.
    EXPECT_FALSE(layer->isActiveAt(at(0)));
}

TEST_F(RenderLayerTest, RangeSetsTheTimesAndActivityHasAMicrosecondTolerance) {
    // With two numbers the first is both start and in point: 10 / 25 = 0.4 s, and 50 / 25 = 2 s is
    // the duration.
    RenderLayer* layer = only(R"({"type": 1024, "range": [10, 50]})");
    EXPECT_DOUBLE_EQ(layer->startTime().seconds(), 0.4);
    EXPECT_DOUBLE_EQ(layer->inPoint().seconds(), 0.4);
    EXPECT_DOUBLE_EQ(layer->duration().seconds(), 2.0);
    // Both edges give way in the same direction. Half a microsecond before the in point already
    // counts as active, and half a microsecond before the out point 2.4 no longer does.
    struct Case {
        double t;
        bool active;
    } cases[] = {{0.39, false}, {0.3999995, true},  {0.4, true},
                 {2.39, true},  {2.3999995, false}, {2.4, false}};
    for (const Case& c : cases) EXPECT_EQ(layer->isActiveAt(at(c.t)), c.active) << c.t;

    // A negative duration reaches back from the in point.
    RenderLayer* back = only(R"({"type": 1024, "range": [0, 75, -50]})");
    EXPECT_TRUE(back->isActiveAt(at(1.0)));
    EXPECT_TRUE(back->isActiveAt(at(2.9)));
    EXPECT_FALSE(back->isActiveAt(at(3.0)));
    EXPECT_FALSE(back->isActiveAt(at(0.9)));
}

TEST_F(RenderLayerTest, TheRangeRateCountsOnlyWhereTheCompositionHasNone) {
    // The fourth number is a rate of 30, but the composition's 25 wins: 50 / 25 = 2 s.
    RenderLayer* layer = only(R"({"type": 1024, "range": [0, 10, 50, 30]})");
    EXPECT_DOUBLE_EQ(layer->duration().seconds(), 2.0);

    kytest::GraphTestTemplate::Options options;
    options.fps = 0;
    kytest::GraphTestTemplate rateless(options);
    RenderComp* c = rateless.loadComp(R"({"layers": [{"type": 1024, "range": [0, 10, 60, 30]},
                                                      {"type": 1024, "range": [0, 60]}]})");
    // Here nothing else supplies a rate, so the range's own 30 is used: 60 / 30 = 2 s.
    EXPECT_DOUBLE_EQ(c->layers()[0]->duration().seconds(), 2.0);
    // Without any rate the range can't be read and the times stay.
    EXPECT_DOUBLE_EQ(c->layers()[1]->duration().seconds(), 0.0);
}

TEST_F(RenderLayerTest, StretchMapsCompositionTimeToContentTime) {
    RenderLayer* twice = only(R"({"type": 1024, "range": [25, 250], "stretch": 2})");
    // The start is 1 s, so composition time 2.0 gives (2.0 - 1.0) / 2 = 0.5 s of content.
    EXPECT_DOUBLE_EQ(twice->compToLayerTime(at(2.0)).seconds(), 0.5);
    EXPECT_DOUBLE_EQ(twice->layerToCompTime(at(0.5)).seconds(), 1.5);

    RenderLayer* back = only(R"({"type": 1024, "range": [75, 250], "stretch": -1})");
    EXPECT_TRUE(back->isReversed());
    // A negative stretch counts back from the start at 3 s: (2.0 - 3.0) / -1 = 1.0.
    EXPECT_DOUBLE_EQ(back->toLocalTime(at(2.0)).seconds(), 1.0);

    // A stretch of 0 can't be divided by; such a layer is inactive even at times within its ten
    // seconds.
    RenderLayer* frozen = only(R"({"type": 1024, "range": [0, 250], "stretch": 0})");
    for (double t : {0.0, 1.0, 5.0}) EXPECT_FALSE(frozen->isActiveAt(at(t)));
}

TEST_F(RenderLayerTest, KeysOfTheWrongFormAreIgnored) {
    // "local" has 15 numbers instead of 16, and the keys after it have the wrong type. Each falls
    // back to its default alone, so the valid uuid is still read.
    RenderLayer* layer = only(R"({"type": 1024, "uuid": "kept", "range": [0, 100],
        "local": [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 5, 0],
        "stretch": "fast", "enabled": 0, "parent": 7, "ui_key": ["x"]})");
    EXPECT_EQ(layer->uuid(), "kept");
    EXPECT_EQ(layer->localPixelMatrix(), Mat4());
    EXPECT_DOUBLE_EQ(layer->stretch(), 1.0);
    EXPECT_TRUE(layer->isEnabled());
    EXPECT_EQ(layer->parentUuid(), "");
    EXPECT_EQ(layer->uiKey(), "");

    // Capturing starts here, so the message can't come from the layer loaded above.
    kytest::LogCapture log;
    RenderLayer* strings = only(R"({"type": 1024, "range": ["0", "100"]})");
    EXPECT_DOUBLE_EQ(strings->duration().seconds(), 0.0);
    EXPECT_TRUE(log.contains("\"range\""));

    // An effect without a name or of an unknown name is skipped; the ones
    // after it still load.
    RenderLayer* effects = only(R"({"type": 1024, "effects": [{"margin": 3}, {"name": 5}, {"name": "nobody"},
        {"name": "TEST_Grow", "margin": 4}]})");
    ASSERT_EQ(effects->effectCount(), 1u);
    EXPECT_EQ(static_cast<kytest::GrowEffect*>(effects->effectAt(0))->margin(), 4);

    // With 16 numbers the matrix is taken; the 13th to 15th are the translation (5, 6, 0).
    RenderLayer* local = only(R"({"type": 1024, "local": [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 0, 1]})");
    EXPECT_EQ(local->localPixelMatrix().transformPoint(Vec3(0, 0, 0)), Vec3(5, 6, 0));
}

TEST_F(RenderLayerTest, EffectListOperationsKeepOnePointerOnce) {
    RenderLayer* layer = only(R"({"type": 1024})");
    auto* a = new kytest::GrowEffect(layer);
    auto* b = new kytest::GrowEffect(layer);
    // Of the four calls two change the list: a is added once, and b goes to the end because
    // position 10 lies past it. The order is a, b.
    layer->addEffect(a);
    layer->addEffect(a);
    layer->insertEffect(b, 10);
    layer->insertEffect(a, 0);
    ASSERT_EQ(layer->effectCount(), 2u);
    EXPECT_EQ(layer->effectAt(1), b);
    EXPECT_EQ(layer->effectAt(2), nullptr);
    EXPECT_EQ(layer->findEffect("TEST_Grow"), a);
    auto* stranger = new kytest::GrowEffect(layer);
    // The flag asks for deletion, but a pointer that isn't in the list is left alone. The test
    // therefore still has to delete stranger, whereas a, which is in the list, is left to the
    // layer.
    layer->removeEffect(stranger, true);
    EXPECT_EQ(layer->effectCount(), 2u);
    delete stranger;
    layer->removeEffect(a, true);
    EXPECT_EQ(layer->effectAt(0), b);
}

TEST_F(RenderLayerTest, ExpandedBoundsGrowByTheApplicableEffectsOnly) {
    ASSERT_NE(tpl.root().addSolidSource(Color(1, 0, 0, 1), 100, 100, "solid", ""), "");
    // The first effect has no margin and uses its default of 10, so the box becomes 100 + 2 * 10 =
    // 120. The second would add 14 more but isn't applicable.
    RenderLayer* layer = only(R"({"type": 1, "source": "solid",
        "effects": [{"name": "TEST Grow Alias"}, {"name": "TEST_Grow", "margin": 7, "applicable": false}]})");
    ASSERT_EQ(layer->applicableEffectCount(), 1u);
    Mat4 out;
    const LayerBounds bounds = layer->expandedBounds(at(0), out);
    EXPECT_EQ(bounds.mSize, Vec2i(120, 120));
    EXPECT_EQ(bounds.mOrigin, Vec2(10, 10));
    EXPECT_EQ(bounds.mOffset, Vec2(10, 10));
    // The matrix moves the origin by the margin, so the enlarged box still covers the content at
    // its old place.
    EXPECT_EQ(out.transformPoint(Vec3(0, 0, 0)), Vec3(-10, -10, 0));
    // The layer's own box and matrices stay.
    EXPECT_EQ(layer->bounds().mSize, Vec2i(0, 0));
    EXPECT_EQ(layer->bounds().mBaseSize, Vec2i(100, 100));
    EXPECT_EQ(layer->localPixelMatrix(), Mat4());
    EXPECT_EQ(layer->width(false), 100);
}

TEST_F(RenderLayerTest, RemapDataIsCroppedToTheFramesWhereTheLayerIsVisible) {
    // Ten values from frame 5 on cover the composition frames 5 to 14, where frame f holds the
    // value f - 5.
    tpl.writeData("remap.json", R"({"index": 5, "value": [0, 1, 2, 3, 4, 5, 6, 7, 8, 9]})");
    // The start frame is relative to the layer's start. The range [8, 3] keeps frames 8 to 11, one
    // more than its duration, so the values are 3 to 6 and the start is 0. The reversed layer sees
    // the same frames from 11 down to 8. Frames from 20 on miss the data, which leaves an empty
    // table but still a remapper.
    struct Case {
        const char* layer;
        std::vector<double> table;
        int64_t startFrame;
    } cases[] = {
        {R"({"type": 1024, "range": [0, 100], "remap": "remap.json"})", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 5},
        {R"({"type": 1024, "range": [8, 3], "remap": "remap.json"})", {3, 4, 5, 6}, 0},
        {R"({"type": 1024, "range": [11, 8, 3], "stretch": -1, "remap": "remap.json"})", {6, 5, 4, 3}, 0},
        {R"({"type": 1024, "range": [20, 30], "remap": "remap.json"})", {}, 0},
    };
    for (const Case& c : cases) {
        RenderLayer* layer = only(c.layer);
        ASSERT_NE(layer->timeRemapper(), nullptr) << c.layer;
        EXPECT_EQ(layer->timeRemapper()->table(), c.table) << c.layer;
        EXPECT_EQ(layer->timeRemapper()->startFrame(), c.startFrame) << c.layer;
    }
    // Outside the data the mapping is the identity.
    RenderLayer* outside = only(R"({"type": 1024, "range": [20, 30], "remap": "remap.json"})");
    // The layer starts at 20 / 25 = 0.8 s, so 1.0 s maps to 0.2 s as it would without a remap.
    EXPECT_DOUBLE_EQ(outside->compToLayerTime(at(1.0)).seconds(), 0.2);

    // A number holds one source time.
    RenderLayer* held = only(R"({"type": 1024, "range": [0, 100], "remap": 1.5})");
    EXPECT_DOUBLE_EQ(held->compToLayerTime(at(3.0)).seconds(), 1.5);
    RenderLayer* unreadable = only(R"({"type": 1024, "range": [0, 100], "remap": "missing.json"})");
    // An unreadable file gives no remapper at all, unlike data that merely misses the layer's
    // range.
    EXPECT_EQ(unreadable->timeRemapper(), nullptr);
}

TEST_F(RenderLayerTest, ACopyPlaysAsTheOriginalAndLacksEffectsThatCanNotBeCloned) {
    RenderLayer* layer = only(R"({"type": 1024, "uuid": "u", "range": [0, 100], "stretch": -2, "remap": 0.5,
        "local": [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 0, 1], "effects": [{"name": "TEST_Grow", "margin": 3}]})");
    layer->addEffect(new kytest::LoneEffect(layer));
    // Type 1024 loads as a RenderNullLayer, which makes the cast valid; the copy constructor needs
    // the concrete class.
    RenderNullLayer copy(*static_cast<RenderNullLayer*>(layer));
    EXPECT_EQ(copy.uuid(), "u");
    EXPECT_DOUBLE_EQ(copy.stretch(), -2.0);
    ASSERT_NE(copy.timeRemapper(), nullptr);
    EXPECT_NE(copy.timeRemapper(), layer->timeRemapper());
    // The remap number holds 0.5 s whatever the time, so the stretch of -2 doesn't show in this
    // result.
    EXPECT_DOUBLE_EQ(copy.compToLayerTime(at(1.0)).seconds(), 0.5);
    EXPECT_EQ(copy.localPixelMatrix(), layer->localPixelMatrix());
    // The original has two effects. The one that can't be cloned is left out, not kept as a null
    // entry, so the count falls to one.
    ASSERT_EQ(copy.effectCount(), 1u);
    EXPECT_EQ(copy.effectAt(0)->owner(), &copy);
    EXPECT_EQ(static_cast<kytest::GrowEffect*>(copy.effectAt(0))->margin(), 3);
}

}  // namespace
