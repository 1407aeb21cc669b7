/*
 * Runs a FilterManager on the root composition of a PlayerTemplates and checks what adding,
 * moving, switching and removing filters leaves behind there. The manager hands out a name for a
 * filter, equal to its configuration's main composition name, and every later call addresses the
 * filter by that name. The tests look at the result from both ends: through the manager's lookups
 * and through the root's own layers, sources and compositions. Removal takes two calls, since
 * removeFilter only requests it and clear carries it out.
 */
#include <gtest/gtest.h>

#include "Render/Graph/LayerGroupType.h"
#include "Render/Graph/RenderAVLayer.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Media/AVSource.h"
#include "Render/Template/Config.h"
#include "Render/Template/FilterMainComp.h"
#include "Render/Template/FilterManager.h"
#include "tests/support/PlayerTemplates.h"

using namespace KYVideoEngine::Core;

namespace {

constexpr int kFilterType = 4;
const char* const kSolidAsset = R"({"type": 4, "key": "tint", "name": "#FF0000", "size": [320, 180]})";
const char* const kTintLayer = R"({"type": 1, "uuid": "tint", "source": "tint", "range": [0, 0, 125]})";

class FilterManagerTest : public ::testing::Test {
protected:
    // A 320 x 180 filter of 125 frames (5 s) over a 1280 x 720 root.
    Config& filterConfig() {
        return tpl.load(kytest::oneCompTemplate(kFilterType, 320, 180, 125, kTintLayer, kSolidAsset));
    }
    // The group range holds a begin and an end index into the root's full layer list, the end
    // being exclusive, so the two iterators cut out just the filter group in layer order.
    std::vector<RenderLayer*> filterLayers() {
        const std::vector<int> range = tpl.root().groupRange(LayerGroupType::Filter);
        const std::vector<RenderLayer*> all = tpl.root().layers();
        return {all.begin() + range[0], all.begin() + range[1]};
    }

    kytest::PlayerTemplates tpl;
    // Declared after tpl because it is built on the root that tpl provides; members are destroyed
    // in reverse, so the manager also goes before the root.
    FilterManager filters{&tpl.root()};
};

TEST_F(FilterManagerTest, AddingTwiceWithOneConfigGivesOneLayerMovedToTheFrontOfItsGroup) {
    Config& tint = filterConfig();
    Config& other = filterConfig();
    const std::string name = filters.addFilter(&tint, 0, 0);
    ASSERT_EQ(name, tint.mainCompName());
    const std::string second = filters.addFilter(&other, 0, 0);
    EXPECT_NE(second, name) << "two configurations of one folder make two filters";
    ASSERT_EQ(filterLayers().size(), 2u);
    RenderAVLayer* layer = filters.filterLayer(name);
    EXPECT_EQ(filterLayers()[0], layer) << "added at the back of the group";

    // Counted just before the repeated add, so that the comparison below shows that this add
    // builds no further source.
    const size_t sources = tpl.root().sources().size();
    EXPECT_EQ(filters.addFilter(&tint, 30, -20), name);
    EXPECT_EQ(filterLayers().size(), 2u);
    EXPECT_EQ(tpl.root().sources().size(), sources) << "nothing new is built";
    EXPECT_EQ(filterLayers()[0], layer);
    EXPECT_EQ(filters.filterLayer(second), filterLayers()[1]);
    // The position is the centre of the output plus the given offset, here (670, 340). With the
    // anchor at half of 320 x 180, the filter's own centre lands on that point.
    EXPECT_EQ(layer->positionAt(0), Vec3(640 + 30, 360 - 20, 0));
    EXPECT_EQ(layer->anchorAt(0), Vec3(160, 90, 0));
    // 1280 / 320 and 720 / 180 are both 4, so width and height happen to share one factor here.
    EXPECT_EQ(layer->scaleAt(0), Vec3(4, 4, 1)) << "stretched over the whole output";
    // The mask is compared with itself: all three of its bits must be set, while other flags are
    // left open.
    EXPECT_EQ(layer->flags() & 0x21001, 0x21001);
    EXPECT_EQ(layer->duration().frame(), 250);
    EXPECT_EQ(layer->sourceKey(), name);
    ASSERT_NE(layer->source(), nullptr);
    EXPECT_NE(dynamic_cast<FilterMainComp*>(layer->source()->comp()), nullptr);
}

TEST_F(FilterManagerTest, OnlyFilterTemplatesAreAdded) {
    // Apart from its type, 1 instead of 4, this description equals the filter's, so the type alone
    // causes the refusal. An empty name reports it, as it does for a null configuration, and the
    // root stays untouched.
    Config& plain = tpl.load(kytest::oneCompTemplate(1, 320, 180, 125, kTintLayer, kSolidAsset));
    EXPECT_EQ(filters.addFilter(&plain, 0, 0), "");
    EXPECT_EQ(filters.addFilter(nullptr, 0, 0), "");
    EXPECT_EQ(tpl.root().layerCount(), 0u);
    EXPECT_TRUE(tpl.root().sources().empty());
}

TEST_F(FilterManagerTest, TheMainCompositionWrapsTimeIntoItsDuration) {
    Config& tint = filterConfig();
    const std::string name = filters.addFilter(&tint, 0, 0);
    RenderComp* comp = tpl.root().findComp(name);
    ASSERT_NE(comp, nullptr);
    ASSERT_DOUBLE_EQ(comp->durationSeconds(), 5.0);
    // The duration is an exclusive end: 5.0 shows 0.0, 12.5 loses two rounds of 5 s and shows 2.5,
    // and -1.0 counts back from the end to 4.0. The last case lies 1e-7 s before a multiple of 5
    // and must snap to 0.0 instead of showing the final instant; the 1e-9 tolerance below is fine
    // enough to tell these apart.
    const struct {
        double in;
        double shown;
    } cases[] = {{12.5, 2.5}, {-1.0, 4.0}, {5.0, 0.0}, {0.04, 0.04}, {10.0 - 1e-7, 0.0}};
    for (const auto& c : cases) {
        EXPECT_TRUE(comp->setCurrentTime(TimeUnit(c.in, 25.0))) << c.in;
        EXPECT_NEAR(comp->currentTime().seconds(), c.shown, 1e-9) << c.in;
        EXPECT_DOUBLE_EQ(comp->currentTime().rate(), 25.0);
    }
}

TEST_F(FilterManagerTest, RemovalWaitsForTheNextClearAndDestroysOnce) {
    Config& tint = filterConfig();
    const std::string name = filters.addFilter(&tint, 0, 0);
    filters.removeFilter(name);
    // A second request for the same filter before the clear must not lead to a second destruction.
    filters.removeFilter(name);
    // A filter waiting for removal still answers to its name and can still be switched.
    filters.setFilterEnabled(name, false);
    ASSERT_NE(filters.filterLayer(name), nullptr) << "still there until the next frame";
    EXPECT_FALSE(filters.filterLayer(name)->isEnabled());
    filters.clear(false);
    EXPECT_EQ(filters.filterLayer(name), nullptr);
    EXPECT_EQ(tpl.root().layerCount(), 0u);
    EXPECT_EQ(tpl.root().findComp(name), nullptr);
    EXPECT_TRUE(tpl.root().sources().empty()) << "the asset and the main composition's source go too";
    // Nothing is pending any more, so this clear has to cope with an empty request list.
    filters.clear(false);

    const std::string again = filters.addFilter(&tint, 0, 0);
    EXPECT_EQ(again, name) << "the same configuration can come back";
    filters.removeAllFilters();
    filters.clear(false);
    EXPECT_EQ(filters.filterCount(), 0u);
}

TEST_F(FilterManagerTest, VisibilityFollowsOffsetsSlidesAndTheSwitch) {
    Config& tint = filterConfig();
    const std::string name = filters.addFilter(&tint, 0, 0);
    EXPECT_TRUE(filters.isAnyFilterVisible());
    // The rows build on each other. A full fraction of 1 in either sense moves the filter out of
    // sight, while 0.99 leaves a strip visible. Direction 7 is unknown and changes nothing, so its
    // row stays invisible only because the row before it left the filter outside.
    const struct {
        int direction;
        float fraction;
        bool visible;
    } slides[] = {{0, -1.0f, false}, {0, -0.5f, true}, {1, 0.99f, true}, {1, 1.0f, false}, {7, 0.0f, false}};
    for (const auto& s : slides) {
        filters.setFilterSlide(name, s.direction, s.fraction);
        EXPECT_EQ(filters.isAnyFilterVisible(), s.visible) << s.direction << " " << s.fraction;
    }
    // The position still stems from direction 1 with fraction 1.0: 360 + 1.0 * 720 = 1080.
    EXPECT_EQ(filters.filterLayer(name)->positionAt(0), Vec3(640, 720 + 360, 0))
        << "direction 7 moved nothing";
    // The stretched layer is 1280 wide, so its left edge sits at the offset itself. At 1278 two
    // pixels remain inside and count as invisible; at 1277 three remain and it is visible. The
    // offset also replaces the slide's vertical shift, or the second check could not succeed.
    filters.setFilterOffset(name, 1280 - 2, 0);
    EXPECT_FALSE(filters.isAnyFilterVisible()) << "the test is strict at the edge";
    filters.setFilterOffset(name, 1280 - 3, 0);
    EXPECT_TRUE(filters.isAnyFilterVisible());
    filters.setFilterEnabled(name, false);
    EXPECT_FALSE(filters.isAnyFilterVisible());
    // An unknown name has to be ignored; the test only needs the call to return.
    filters.setFilterEnabled("no such filter", true);
}

TEST_F(FilterManagerTest, ATemplateWithoutItsMainCompositionStillMakesItsSourcesAndLayer) {
    // The description names "main" as its main composition but defines only "other", so the name
    // returned below belongs to no composition in it.
    Config& bare = tpl.load(R"({"type": 4, "fps": 25, "main": "main", "duration": 50,
        "comps": [{"name": "other", "size": [320, 180], "duration": 50}], "assets": [)" +
                            std::string(kSolidAsset) + "]}");
    const std::string name = filters.addFilter(&bare, 0, 0);
    EXPECT_EQ(name, bare.mainCompName());
    EXPECT_NE(filters.filterLayer(name), nullptr);
    EXPECT_EQ(tpl.root().sources().size(), 1u) << "the solid asset";
    filters.removeFilter(name);
    filters.clear(false);
    EXPECT_TRUE(tpl.root().sources().empty());
    EXPECT_EQ(tpl.root().findComp(bare.namePrefix() + "other"), nullptr);
}

}  // namespace
