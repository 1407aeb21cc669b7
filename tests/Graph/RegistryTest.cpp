/*
 * Tests the registries that make effects and layer styles from their names, and the cloning that
 * goes through them. The fixture supplies two layers, so that an object made for one can be cloned
 * for the other and its owner checked. Effect factories sit in static maps shared by the whole
 * process, which is why a test that registers a name also removes it. The last test goes one level
 * up and lets a layer build its style list from JSON.
 */
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <memory>
#include <string>

#include "Render/Graph/LayerBounds.h"
#include "Render/Graph/RenderAVLayer.h"
#include "Render/Graph/RenderComp.h"
#include "Render/Graph/RenderEffect.h"
#include "Render/Graph/RenderEffectRegistrar.h"
#include "Render/Graph/RenderLayerStyle.h"
#include "Render/Graph/RenderManager.h"
#include "tests/support/GraphTestTemplate.h"
#include "tests/support/GrowEffect.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoneEffect.h"
#include "tests/support/TestLayerStyle.h"

using namespace KYVideoEngine::Core;

namespace {

class RegistryTest : public ::testing::Test {
protected:
    // Members are initialised in the order of declaration, so tpl has to come before comp, and
    // comp before the two layers taken from it.
    kytest::GraphTestTemplate tpl;
    RenderComp* comp = tpl.loadComp(R"({"layers": [{"type": 1}, {"type": 1}]})");
    RenderAVLayer* layer = static_cast<RenderAVLayer*>(comp->layers()[0]);
    RenderAVLayer* other = static_cast<RenderAVLayer*>(comp->layers()[1]);
};

TEST_F(RegistryTest, EveryNameOfAClassMakesThatClassUnderItsOneMatchName) {
    for (const char* name : {"TEST_Grow", "TEST Grow Alias"}) {
        std::unique_ptr<RenderEffect> effect(RenderEffect::create(name, layer));
        // A null result of create also gives a null cast, so an unknown name stops the test here
        // before effect is dereferenced.
        ASSERT_NE(dynamic_cast<kytest::GrowEffect*>(effect.get()), nullptr) << name;
        EXPECT_EQ(effect->matchName(), "TEST_Grow");
        EXPECT_EQ(effect->owner(), layer);
        EXPECT_EQ(effect->rootManager(), &tpl.root());
        EXPECT_FALSE(effect->hasOwnSize());
    }
    // Names match exactly.
    for (const char* name : {"test_grow", "TEST_Grow ", "TEST Grow", ""})
        EXPECT_EQ(RenderEffect::create(name, layer), nullptr) << name;
}

TEST_F(RegistryTest, ClonesComeFromTheRegisteredClonerForTheNewOwner) {
    // Made through the alias, so cloning has to work for an effect that was asked for by its
    // second name. The margin 6 differs from the default, so a newly created effect can't pass for
    // a clone.
    std::unique_ptr<RenderEffect> effect(RenderEffect::create("TEST Grow Alias", layer));
    rapidjson::Document d;
    d.Parse(R"({"margin": 6})");
    effect->load(d, nullptr);
    std::unique_ptr<RenderEffect> copy(effect->clone(other));
    auto* grow = dynamic_cast<kytest::GrowEffect*>(copy.get());
    ASSERT_NE(grow, nullptr);
    EXPECT_EQ(grow->margin(), 6);
    EXPECT_EQ(grow->owner(), other);
    EXPECT_EQ(grow->rootManager(), effect->rootManager());

    // Cloning an effect of this class gives null instead of a copy, so a caller has to check the
    // result.
    kytest::LoneEffect lone(layer);
    EXPECT_EQ(lone.clone(other), nullptr);
}

TEST_F(RegistryTest, ARepeatedRegistrationReplacesTheFirst) {
    // Static because member functions of a local struct can't use automatic variables of the
    // enclosing function.
    static int made = 0;
    struct Counted {
        static RenderEffect* create(RenderLayer* l) {
            ++made;
            return new kytest::LoneEffect(l);
        }
        static RenderEffect* clone(RenderEffect*, RenderLayer*) { return nullptr; }
    };
    RenderEffect::registerEffect("TEST_Replaced", &RenderEffectRegistrar<kytest::GrowEffect>::create,
                                 &RenderEffectRegistrar<kytest::GrowEffect>::clone);
    // The second call under the same name takes effect: create then yields a LoneEffect, and made
    // == 1 shows that the new factory ran once.
    RenderEffect::registerEffect("TEST_Replaced", &Counted::create, &Counted::clone);
    std::unique_ptr<RenderEffect> effect(RenderEffect::create("TEST_Replaced", layer));
    EXPECT_EQ(made, 1);
    EXPECT_NE(dynamic_cast<kytest::LoneEffect*>(effect.get()), nullptr);
    // Creators and cloners are kept in separate maps, so the name has to be erased from both or it
    // would stay registered for later tests.
    RenderEffect::createMap().erase("TEST_Replaced");
    RenderEffect::cloneMap().erase("TEST_Replaced");
}

TEST_F(RegistryTest, TheBaseEffectChangesNothing) {
    kytest::LoneEffect lone(layer);
    LayerBounds bounds;
    bounds.init(Vec2i(30, 40));
    // false reports that the bounds weren't changed, and the size check confirms it: 30 by 40
    // before and after.
    EXPECT_FALSE(lone.expandBounds(bounds, 0));
    EXPECT_EQ(bounds.mSize, Vec2i(30, 40));
    EXPECT_TRUE(lone.isApplicable());
    FrameRequestMap requests;
    lone.collectSourceFrames(TimeUnit(0.0, 25.0), requests);
    EXPECT_TRUE(requests.empty());
}

TEST_F(RegistryTest, LayerStylesAreMadeAndClonedByTheirMatchName) {
    std::unique_ptr<RenderLayerStyle> style(RenderLayerStyle::create("TEST_Late/enabled", layer));
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->matchName(), "TEST_Late/enabled");
    EXPECT_EQ(style->order(), 9);
    EXPECT_EQ(style->owner(), layer);
    // The "/enabled" ending is part of the key; without it no style is found.
    EXPECT_EQ(RenderLayerStyle::create("TEST_Late", layer), nullptr);
    // The two textures differ in both arguments, so a clone that swapped them would fail the
    // checks below.
    style->setTextures(GLTexture(4, false), GLTexture(5, true));
    std::unique_ptr<RenderLayerStyle> copy(style->clone(other));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->owner(), other);
    EXPECT_EQ(copy->order(), 9);
    EXPECT_EQ(copy->layerResultTexture(), GLTexture(4, false));
    EXPECT_EQ(copy->previousTexture(), GLTexture(5, true));
}

TEST_F(RegistryTest, LayersLoadTheirStylesInOrderAndDropARepeatedOrderKey) {
    kytest::LogCapture log;
    // Five entries leave two styles: "dropped" has the order key of "late", which came first, the
    // unknown name is logged, and 7 isn't an object.
    RenderComp* styled = tpl.loadComp(R"({"layers": [{"type": 1, "layerStyles": [
        {"name": "TEST_Late/enabled", "tag": "late"}, {"name": "TEST_LateToo/enabled", "tag": "dropped"},
        {"name": "unknown/enabled"}, 7, {"name": "TEST_Early/enabled", "tag": "early"}]}]})",
                                      "styled");
    auto* av = static_cast<RenderAVLayer*>(styled->layers()[0]);
    ASSERT_EQ(av->layerStyleCount(), 2u);
    // The order key decides the position, so "early" comes first although it is listed last.
    EXPECT_EQ(static_cast<kytest::TestLayerStyle*>(av->layerStyleAt(0))->tag(), "early");
    EXPECT_EQ(static_cast<kytest::TestLayerStyle*>(av->layerStyleAt(1))->tag(), "late");
    EXPECT_EQ(log.count("Can not find layer style named unknown/enabled"), 1u);
    EXPECT_TRUE(av->needsOffscreen());
    // A copy of the layer clones its styles in order.
    RenderAVLayer copy(*av);
    ASSERT_EQ(copy.layerStyleCount(), 2u);
    // The cloned styles belong to the copy, not to the layer they were cloned from.
    EXPECT_EQ(copy.layerStyleAt(0)->owner(), &copy);
    EXPECT_EQ(copy.layerStyleAt(1)->matchName(), "TEST_Late/enabled");
}

}  // namespace
