/*
 * Checks how the colour effects turn the data of a JSON entry into values for a frame. An effect
 * is built and loaded from a small JSON text, updated to a frame at 25 frames per second, and then
 * read back through its getters. Data files are written into a test template folder, whose
 * configuration must be passed to the load for a file name to be found. The later tests also give
 * an effect an owner layer, because the vignette needs content bounds and the lookup effect
 * searches the neighbouring layers for its table.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Render/Core/TimeUnit.h"
#include "Render/Effects/ColorChannelAdjustment.h"
#include "Render/Effects/ContrastEffect.h"
#include "Render/Effects/GammaEffect.h"
#include "Render/Effects/HueAndSaturationEffect.h"
#include "Render/Effects/LookUpImageEffect.h"
#include "Render/Effects/RemoveColorMatteEffect.h"
#include "Render/Effects/TintEffect.h"
#include "Render/Effects/TritoneEffect.h"
#include "Render/Effects/VignetteEffect.h"
#include "Render/Graph/LayerBounds.h"
#include "Render/Template/Config.h"
#include "tests/support/EffectFixture.h"
#include "tests/support/GraphTestTemplate.h"
#include "tests/support/ParsedJson.h"

using namespace KYVideoEngine::Core;

namespace {

template <class Effect>
std::unique_ptr<Effect> loaded(const std::string& entry, Config* config = nullptr,
                               RenderLayer* owner = nullptr) {
    auto effect = std::make_unique<Effect>(owner);
    // The parsed document is a temporary that dies at the end of this statement, so nothing the
    // effect does after load may depend on it.
    effect->load(kytest::parseJson(entry), config);
    return effect;
}

// The frame's values, without sizing a destination (no owner).
template <class Effect>
Effect& at(Effect& effect, int64_t frame) {
    effect.update(TimeUnit(frame, 25.0));
    // Returning the effect lets a getter follow in the same expression. This also works on the
    // result of a loaded() call, whose temporary pointer lives until the full expression ends.
    return effect;
}

TEST(ColourEffects, TakeTheirValueSetsPerFrame) {
    kytest::GraphTestTemplate folder;
    // The string takes no frame, so the three pairs belong to frames 0, 1 and 2, and frame 2 has
    // brightness 20.
    folder.writeData("contrast.json", R"([[1,0],[2,10],"skip",[3,20]])");
    folder.writeData("gamma.json", R"([1,"x",2,3])");
    folder.writeData("tint.json", R"([[0,0,0,1,1,1,1,1,0.5],[0,0,0,1,1,1,1,1,0.75],[1,1,1,1,0,0,0,1,1]])");

    auto contrast = loaded<ContrastEffect>(R"({"data":"contrast.json"})", &folder.config());
    EXPECT_TRUE(contrast->isAnimated());
    EXPECT_EQ(at(*contrast, 1).contrast(), 2.0f);
    EXPECT_EQ(at(*contrast, 2).brightness(), 20.0f);
    // A negative frame reads the last entry, not the first.
    EXPECT_EQ(at(*contrast, -1).contrast(), 3.0f);

    auto gamma = loaded<GammaEffect>(R"({"data":"gamma.json"})", &folder.config());
    EXPECT_EQ(at(*gamma, 1).gamma(), 2.0f);
    EXPECT_EQ(at(*gamma, 9).gamma(), 3.0f);
    EXPECT_EQ(at(*loaded<GammaEffect>(R"({"data":2})"), 0).gamma(), 2.0f);
    // Gamma takes a bare number. The same number in an inline array is not read, so gamma keeps
    // its start value of 1.
    EXPECT_EQ(at(*loaded<GammaEffect>(R"({"data":[2]})"), 0).gamma(), 1.0f);

    auto tint = loaded<TintEffect>(R"({"data":"tint.json"})", &folder.config());
    EXPECT_EQ(at(*tint, 1).data().factor, 0.75f);
    // Frame 3 lies past the last set, so the third set holds, and its second colour is black.
    EXPECT_EQ(at(*tint, 3).data().white, Color(0, 0, 0, 1));

    auto hue = loaded<HueAndSaturationEffect>(R"({"data":[-30,0.5]})");
    EXPECT_FALSE(hue->isAnimated());
    EXPECT_EQ(at(*hue, 4).saturation(), 0.5f);
    // Whole turns are dropped before degrees become radians: 390 is read as 30, while -30 keeps
    // its sign instead of becoming 330.
    EXPECT_FLOAT_EQ(HueAndSaturationEffect::hueAdjust(-30.0f), -30.0f * 0.017453292f);
    EXPECT_FLOAT_EQ(HueAndSaturationEffect::hueAdjust(390.0f), 30.0f * 0.017453292f);

    auto channel = loaded<ColorChannelAdjustment>(R"({"data":[1,0,-1,0.5]})");
    EXPECT_EQ(at(*channel, 0).channel(), Vec3(1, 0, -1));
    EXPECT_EQ(channel->saturation(), 0.5f);
    auto tritone = loaded<TritoneEffect>(R"({"data":[0,0,0,1,0.2,0.3,0.4,1,1,1,1,1,0]})");
    // The middle colour is the fifth to eighth of the thirteen numbers.
    EXPECT_EQ(at(*tritone, 0).data().middleColor, Color(0.2f, 0.3f, 0.4f, 1.0f));
    auto matte = loaded<RemoveColorMatteEffect>(R"({"data":[1,1,1,1]})");
    EXPECT_EQ(at(*matte, 0).color(), Color(1, 1, 1, 1));
}

TEST(ColourEffects, KeepTheirDefaultsWithoutCompleteData) {
    // The entries fail in different ways: no data, too few numbers, a string among the numbers, a
    // file name without a configuration, an object, and a number too large for a float.
    const char* entries[] = {R"({})",
                             R"({"data":[1]})",
                             R"({"data":[1,"2"]})",
                             R"({"data":"file.json"})",
                             R"({"data":{"a":1}})",
                             R"({"data":[1,1e300]})"};
    for (const char* entry : entries) {
        auto contrast = loaded<ContrastEffect>(entry);
        EXPECT_EQ(at(*contrast, 0).contrast(), 1.0f) << entry;
        // Without data the brightness stays 100 (the picture turns white).
        EXPECT_EQ(contrast->brightness(), 100.0f) << entry;
        EXPECT_EQ(at(*loaded<HueAndSaturationEffect>(entry), 0).hue(), 1.0f) << entry;
        EXPECT_EQ(at(*loaded<TintEffect>(entry), 0).data().factor, 1.0f) << entry;
        EXPECT_EQ(at(*loaded<TritoneEffect>(entry), 0).data().factor, 1.0f) << entry;
        EXPECT_EQ(at(*loaded<RemoveColorMatteEffect>(entry), 0).color(), Color(0, 0, 0, 1)) << entry;
        EXPECT_GT(at(*loaded<VignetteEffect>(entry), 0).data().start, 200.0f) << entry;
    }
}

TEST(VignetteEffect, PlacesItsCentreOnTheContent) {
    kytest::EffectFixture fixture(1920, 1080);
    kytest::FixtureLayer* layer = fixture.addLayer("owner");
    auto vignette = loaded<VignetteEffect>(R"({"data":[960,540,0,0,0,1,30,60]})", nullptr, layer);
    vignette->update(TimeUnit(int64_t{0}, 25.0));
    // The pixel position is divided by the content size: 960 of 1920 and 540 of 1080 both give one
    // half.
    EXPECT_EQ(vignette->data().normalizedCenter, Vec2(0.5f, 0.5f));
    EXPECT_EQ(VignetteEffect::centerUniform(vignette->data().normalizedCenter, layer->bounds(), false),
              Vec2(0.5f, 0.5f));
    // An earlier effect grew the box by 60 pixels on the left and top only.
    LayerBounds grown = layer->bounds();
    grown.mSize = Vec2i(1980, 1140);
    grown.mOrigin = Vec2(60.0f, 60.0f);
    // The centre is worked out on the content, not on the grown box, and then moved by the origin:
    // 0.5 * 1920 + 60 = 1020 of 1980, and 0.5 * 1080 + 60 = 600 of 1140.
    const Vec2 centre = VignetteEffect::centerUniform(Vec2(0.5f, 0.5f), grown, true);
    EXPECT_FLOAT_EQ(centre.x(), 1020.0f / 1980.0f);
    EXPECT_FLOAT_EQ(centre.y(), 600.0f / 1140.0f);

    // The two extra numbers are an already normalized centre and win over the pixel position (1,
    // 1). The y value comes out turned over, 1 - 0.75 = 0.25, which the centred case above cannot
    // show.
    auto given = loaded<VignetteEffect>(R"({"data":[1,1,0,0,0,1,30,60,0.25,0.75]})", nullptr, layer);
    given->update(TimeUnit(int64_t{0}, 25.0));
    EXPECT_EQ(VignetteEffect::centerUniform(given->data().normalizedCenter, layer->bounds(), false),
              Vec2(0.25f, 0.25f));
    // A zero box divides nothing by zero.
    const Vec2 degenerate = VignetteEffect::centerUniform(Vec2(0.5f, 0.5f), LayerBounds(), false);
    EXPECT_TRUE(std::isfinite(degenerate.x()) && std::isfinite(degenerate.y()));
}

TEST(LookUpImageEffect, ReadsItsObjectAndFindsTheTableLayer) {
    kytest::GraphTestTemplate folder;
    folder.writeData("intensity.json", R"([0, 50, "x", 100])");
    kytest::EffectFixture fixture;
    kytest::FixtureLayer* owner = fixture.addLayer("owner");
    kytest::FixtureLayer* table = fixture.addLayer("table");
    struct Case {
        const char* entry;
        RenderLayer* expected;
    };
    // Index 0 is the layer added last, so the table is 0 and the owner is 1. Indices outside these
    // two, unknown names and data that is not an object find no table.
    const Case cases[] = {
        {R"({"data":{"layer":0}})", table},          {R"({"data":{"layer":1}})", owner},
        {R"({"data":{"layer":-1}})", nullptr},       {R"({"data":{"layer":2}})", nullptr},
        {R"({"data":{"layer":"owner"}})", owner},    {R"({"data":{"layer":"nobody"}})", nullptr},
        {R"({"data":{"layer":0,"type":3}})", table}, {R"({"data":[0]})", nullptr},
    };
    for (const Case& c : cases) {
        auto effect = loaded<LookUpImageEffect>(c.entry, nullptr, owner);
        EXPECT_EQ(effect->tableLayer(), c.expected) << c.entry;
        // Finding a layer is not enough: the entry with type 3 has its table but is not
        // applicable.
        EXPECT_EQ(effect->isApplicable(), c.expected != nullptr && effect->tableType() == 1) << c.entry;
    }
    auto animated = loaded<LookUpImageEffect>(R"({"data":{"layer":0,"intensity":"intensity.json"}})",
                                              &folder.config(), owner);
    EXPECT_TRUE(animated->isAnimated());
    animated->update(TimeUnit(int64_t{2}, 25.0));
    // The string is skipped, so 100 is the third entry and belongs to frame 2.
    EXPECT_EQ(animated->intensity(), 100.0f);
    const LookUpImageEffect copy(*animated);
    EXPECT_EQ(copy.layerIndex(), 0);
    EXPECT_EQ(copy.shader(), nullptr);
    // The owner as its own table never asks itself whether it is animated.
    EXPECT_FALSE(loaded<LookUpImageEffect>(R"({"data":{"layer":1}})", nullptr, owner)->isAnimated());
}

}  // namespace
