/*
 * Checks the layer list of a composition, which is one ordered row cut into six consecutive
 * groups. A group is known by where it ends in the row, so each insertion, move or removal has to
 * shift the ends of the groups behind it as well. The tests write the order as a string of uuids
 * and the group ends as a string of numbers and compare both after each step. Ownership matters
 * throughout: a list owns the layers in it, and whoever takes a layer out, or fails to put it in,
 * has to delete it.
 */
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>

#include "Render/Graph/RenderComp.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Graph/RenderNullLayer.h"
#include "tests/support/GraphTestTemplate.h"
#include "tests/support/LogCapture.h"

using namespace KYVideoEngine::Core;

namespace {

// A null layer of comp (not yet in its list) with the given uuid.
RenderLayer* layer(RenderComp* comp, const std::string& uuid) {
    // Nobody owns the layer yet. It belongs to the caller until a list accepts it.
    auto* l = new RenderNullLayer(comp);
    rapidjson::Document d;
    d.Parse(("{\"uuid\": \"" + uuid + "\"}").c_str());
    l->load(d, nullptr);
    return l;
}

std::string order(const LayerManager& list) {
    std::string text;
    for (RenderLayer* l : list.layers()) text += l->uuid();
    return text;
}

// Each number is the position just past the last layer of a group, from group 1 to 6, and an empty
// group repeats the end before it. "0 1 5 5 5 6 " means one layer in group 2, four in group 3 and
// one in group 6.
std::string ends(LayerManager& list) {
    std::string text;
    for (int g = 1; g <= 6; ++g)
        text += std::to_string(list.groupRange(static_cast<LayerGroupType>(g))[1]) + " ";
    return text;
}

class LayerManagerTest : public ::testing::Test {
protected:
    // Has to come first, because the initializers of comp and other use it. There are two
    // compositions so that layers can move from one list to the other.
    kytest::GraphTestTemplate tpl;
    RenderComp* comp = tpl.loadComp("{}", "list");
    RenderComp* other = tpl.loadComp("{}", "other");
};

TEST_F(LayerManagerTest, GroupsKeepTheirBandsThroughAddsInsertsSwapsAndRemovals) {
    RenderLayer* a = layer(comp, "A");
    RenderLayer* b = layer(comp, "B");
    RenderLayer* c = layer(comp, "C");
    comp->addLayer(a, false, LayerGroupType::Content);
    comp->addLayer(b, false, LayerGroupType::Content);
    comp->addLayer(c, false, LayerGroupType::Content);
    // The second argument puts the layer at the front of its group, so D goes before A and not
    // behind C.
    comp->addLayer(layer(comp, "D"), true, LayerGroupType::Content);
    RenderLayer* e = layer(comp, "E");
    comp->addLayer(e, false, LayerGroupType::Overlay);
    // Added last and yet first in the row: the order of the groups decides, and CameraFeed is
    // group 2 while Content is group 3.
    comp->addLayer(layer(comp, "F"), false, LayerGroupType::CameraFeed);
    EXPECT_EQ(order(*comp), "FDABCE");
    EXPECT_EQ(ends(*comp), "0 1 5 5 5 6 ");

    // An index past the group's end lands at its end, before later groups.
    comp->insertLayer(layer(comp, "X"), 10, LayerGroupType::Content);
    EXPECT_EQ(order(*comp), "FDABCXE");
    // No group is passed here. The new layer joins the one its neighbour is in, as the check on Z
    // shows.
    comp->insertLayerAfter(layer(comp, "Y"), a);
    comp->insertLayerBefore(layer(comp, "Z"), b);
    EXPECT_EQ(order(*comp), "FDAYZBCXE");
    EXPECT_EQ(comp->layerGroup("Z"), LayerGroupType::Content);
    EXPECT_EQ(ends(*comp), "0 1 8 8 8 9 ");

    // Moving within the list: the layer leaves its place first.
    comp->addLayer(a, false, LayerGroupType::Overlay);
    EXPECT_EQ(order(*comp), "FDYZBCXEA");
    // Content loses A and its end drops from 8 to 7, while the Overlay end stays at 9 because the
    // layer has moved into that group.
    EXPECT_EQ(ends(*comp), "0 1 7 7 7 9 ");

    // A swap exchanges places, not group ends.
    comp->swapLayers(c, e);
    EXPECT_EQ(order(*comp), "FDYZBEXCA");
    // A layer's group follows from its place in the row, so E is in Content once it stands where C
    // was.
    EXPECT_EQ(comp->layerGroup("E"), LayerGroupType::Content);
    EXPECT_EQ(comp->layerAfter("B")->uuid(), "E");
    EXPECT_EQ(comp->layerBefore("B")->uuid(), "Z");
    // An empty uuid matches no layer, and A is the last one, so both calls give null.
    EXPECT_EQ(comp->layerAfter(""), nullptr);
    EXPECT_EQ(comp->layerAfter("A"), nullptr);

    // Removing hands the layer back to the caller, who deletes it. For a layer that is not in the
    // list the call returns false and changes nothing.
    ASSERT_TRUE(comp->removeLayer(b));
    delete b;
    RenderLayer* stranger = layer(comp, "S");
    EXPECT_FALSE(comp->removeLayer(stranger));
    delete stranger;
    EXPECT_EQ(order(*comp), "FDYZEXCA");
    EXPECT_EQ(ends(*comp), "0 1 6 6 6 8 ");
}

TEST_F(LayerManagerTest, OnlyGroupsOneToSixTakeLayers) {
    kytest::LogCapture log;
    RenderLayer* l = layer(comp, "A");
    comp->addLayer(l, false, LayerGroupType::NoGroup);
    comp->addLayer(l, false, static_cast<LayerGroupType>(7));
    comp->insertLayer(l, 0, static_cast<LayerGroupType>(-1));
    comp->addLayer(nullptr, false, LayerGroupType::Content);
    EXPECT_EQ(comp->layerCount(), 0u);
    // Four calls are refused but two lines are logged, so a refusal does not always show up in the
    // log as out of range.
    EXPECT_EQ(log.count("out of range"), 2u);
    EXPECT_EQ(ends(*comp), "0 0 0 0 0 0 ");
    // No call accepted the layer, so it still belongs to the test.
    delete l;
}

TEST_F(LayerManagerTest, EveryWayInMovesALayerOutOfTheListThatOwnsIt) {
    // Each of the four operations moves a layer of another composition; the
    // layers then have one owner, so deleting both lists frees each once.
    RenderLayer* anchor = layer(comp, "R");
    comp->addLayer(anchor, false, LayerGroupType::Content);
    // Lambdas without captures convert to plain function pointers. They share one signature, and
    // the two that work by group ignore the anchor.
    struct Case {
        const char* uuid;
        void (*put)(RenderComp*, RenderLayer*, RenderLayer*);
    } cases[] = {
        {"a",
         [](RenderComp* c, RenderLayer* l, RenderLayer*) { c->addLayer(l, false, LayerGroupType::Content); }},
        {"i",
         [](RenderComp* c, RenderLayer* l, RenderLayer*) { c->insertLayer(l, 0, LayerGroupType::Content); }},
        {"f", [](RenderComp* c, RenderLayer* l, RenderLayer* r) { c->insertLayerAfter(l, r); }},
        {"b", [](RenderComp* c, RenderLayer* l, RenderLayer* r) { c->insertLayerBefore(l, r); }},
    };
    for (const Case& test : cases) {
        RenderLayer* moved = layer(other, test.uuid);
        other->addLayer(moved, false, LayerGroupType::Content);
        // Adding the layer may have marked the list, so the mark is cleared first. The later check
        // then proves that losing a layer sets it.
        other->setDirty(false);
        test.put(comp, moved, anchor);
        EXPECT_FALSE(other->containsLayer(moved)) << test.uuid;
        EXPECT_TRUE(comp->containsLayer(moved)) << test.uuid;
        EXPECT_EQ(moved->parentComp(), comp) << test.uuid;
        EXPECT_TRUE(other->isDirty()) << test.uuid;
    }
    EXPECT_EQ(other->layerCount(), 0u);
    // Starting from R, a is appended (Ra), i goes to index 0 (iRa), f goes after R (iRfa) and b
    // before it (ibRfa).
    EXPECT_EQ(order(*comp), "ibRfa");
    // Inserting a listed layer next to itself changes nothing.
    comp->insertLayerAfter(anchor, anchor);
    EXPECT_EQ(order(*comp), "ibRfa");
}

TEST_F(LayerManagerTest, ClearingAndRemovingGroupsLeaveTheLayersToTheCaller) {
    RenderLayer* a = layer(comp, "A");
    RenderLayer* b = layer(comp, "B");
    RenderLayer* c = layer(comp, "C");
    comp->addLayer(a, false, LayerGroupType::Content);
    comp->addLayer(b, false, LayerGroupType::Content);
    comp->addLayer(c, false, LayerGroupType::Overlay);
    // The layers a and b leave the list but are not deleted, so the pointers held by the test
    // remain valid.
    comp->removeGroup(LayerGroupType::Content);
    EXPECT_EQ(order(*comp), "C");
    EXPECT_EQ(ends(*comp), "0 0 0 0 0 1 ");
    comp->clearLayers();
    EXPECT_EQ(comp->layerCount(), 0u);
    EXPECT_EQ(ends(*comp), "0 0 0 0 0 0 ");
    // The layers are alive and can join again.
    comp->addLayer(a, false, LayerGroupType::Content);
    EXPECT_EQ(comp->findLayer("A"), a);
    EXPECT_EQ(comp->findLayer(""), nullptr);
    // Only b and c are deleted here, since a is back in the list and goes with it.
    delete b;
    delete c;
}

TEST_F(LayerManagerTest, ABatchGoesInAsInsertLayerPutsOneAtATime) {
    comp->addLayer(layer(comp, "A"), false, LayerGroupType::Content);
    comp->addLayer(layer(comp, "B"), false, LayerGroupType::Content);
    comp->addLayer(layer(comp, "E"), false, LayerGroupType::Overlay);
    RenderLayer* moved = layer(other, "M");
    other->addLayer(moved, false, LayerGroupType::Content);
    RenderLayer* x = layer(comp, "X");
    // In order at the index; nulls and repeats are skipped, and a layer of
    // another composition leaves it first.
    comp->insertLayers({x, nullptr, layer(comp, "Y"), x, moved}, 1, LayerGroupType::Content);
    EXPECT_EQ(order(*comp), "AXYMBE");
    // Three of the five entries count as new layers: X, Y and M. Content grows from 2 to 5, and
    // Overlay ends at 6.
    EXPECT_EQ(ends(*comp), "0 0 5 5 5 6 ");
    EXPECT_EQ(other->layerCount(), 0u);
    EXPECT_EQ(moved->parentComp(), comp);
    // Past the group's end: at its end, before later groups.
    comp->insertLayers({layer(comp, "Z")}, 99, LayerGroupType::Content);
    EXPECT_EQ(order(*comp), "AXYMBZE");
    // A listed layer moves within the list.
    comp->insertLayers({x}, 0, LayerGroupType::Sticker);
    // The index counts from the start of the group. X leaves Content, which shrinks from 6 to 5,
    // and index 0 of the empty Sticker group is then position 5, just before E.
    EXPECT_EQ(order(*comp), "AYMBZXE");
    EXPECT_EQ(ends(*comp), "0 0 5 5 6 7 ");
    EXPECT_TRUE(comp->containsLayer(x));
    EXPECT_TRUE(comp->removeLayer(x));
    // Asked again after the removal, so a record of membership kept beside the list must be
    // updated as well.
    EXPECT_FALSE(comp->containsLayer(x));
    delete x;
    comp->insertLayers({}, 0, LayerGroupType::Content);
    RenderLayer* none = layer(comp, "N");
    // A refused batch leaves its layers with the caller. The six left in the list are A, Y, M, B,
    // Z and E.
    comp->insertLayers({none}, 0, LayerGroupType::NoGroup);
    EXPECT_EQ(comp->layerCount(), 6u);
    delete none;
}

}  // namespace
