/*
 * Tests how a composition loads its layers, keeps its time and size within limits, clones itself
 * and gathers audio. Most tests load JSON through the template and then check the composition or
 * the copy that root makes of it. Cloning returns a name that findComp turns into a pointer, since
 * root keeps compositions by name. Passing a KeyMap selects the deep form, which records copied
 * sources so that repeated uses share one copy. A source has to be added to root before the JSON
 * that names it is loaded.
 */
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <map>
#include <string>
#include <vector>

#include "Render/Core/TimeRemapper.h"
#include "Render/Graph/RenderAdjustmentLayer.h"
#include "Render/Graph/RenderCameraLayer.h"
#include "Render/Graph/RenderComp.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Graph/RenderNullLayer.h"
#include "Render/Media/AVSource.h"
#include "Render/Template/DynamicSegmentComp.h"
#include "Render/Template/DynamicSourceComp.h"
#include "tests/support/GraphTestTemplate.h"
#include "tests/support/LogCapture.h"

using namespace KYVideoEngine::Core;

namespace {

// Gives null for a layer of another kind, while at() throws for an index past the end. The tests
// dereference the result directly, so they pass indices of AV layers.
RenderAVLayer* av(RenderComp* comp, size_t i) {
    return dynamic_cast<RenderAVLayer*>(comp->layers().at(i));
}

class RenderCompTest : public ::testing::Test {
protected:
    kytest::GraphTestTemplate tpl;
    // Bound to tpl during construction, so it has to be declared after it.
    RenderManager& root = tpl.root();
};

TEST_F(RenderCompTest, LayerKindsFollowTheTypeBits) {
    kytest::LogCapture log;
    // In hex the types are 0x400 null, 0x4 camera, 0x404 null, 0x201 adjustment, 0x10001 3D and
    // 0x20001 collapsed. The last three entries make no layer: 2 names no kind, "1" is a string
    // and {} has no type. So nine entries give six layers and three log lines.
    RenderComp* comp = tpl.loadComp(R"({"layers": [{"type": 1024}, {"type": 4}, {"type": 1028}, {"type": 513},
        {"type": 65537}, {"type": 131073}, {"type": 2}, {"type": "1"}, {}]})");
    ASSERT_EQ(comp->layerCount(), 6u);
    const std::vector<RenderLayer*> layers = comp->layers();
    EXPECT_NE(dynamic_cast<RenderNullLayer*>(layers[0]), nullptr);
    EXPECT_EQ(dynamic_cast<RenderCameraLayer*>(layers[0]), nullptr);
    EXPECT_NE(dynamic_cast<RenderCameraLayer*>(layers[1]), nullptr);
    // Loading adds 0x400 to a camera's own bit 4. The flags therefore can't be written back as a
    // type, because 0x404 in the JSON makes a null layer.
    EXPECT_EQ(layers[1]->flags(), 0x404);
    // 0x400 with the camera bit is a null layer.
    EXPECT_EQ(dynamic_cast<RenderCameraLayer*>(layers[2]), nullptr);
    EXPECT_NE(dynamic_cast<RenderAdjustmentLayer*>(layers[3]), nullptr);
    EXPECT_TRUE(layers[4]->is3D());
    EXPECT_TRUE(layers[5]->isCollapsed());
    EXPECT_EQ(comp->cameras().size(), 1u);
    EXPECT_EQ(log.count("skipped"), 3u);
    // The JSON gives no uuids, so this lookup relies on the ones the layers got when they were
    // created.
    for (RenderLayer* l : layers) EXPECT_EQ(comp->layerGroup(l->uuid()), LayerGroupType::Content);
}

TEST_F(RenderCompTest, CamerasOfTemplatesBefore140LoseTheirScale) {
    // One version below the limit, one exactly on it and one above. The version is a template
    // option, so each case builds its own template.
    for (const char* version : {"1.3.9", "1.4.0", "1.4.5"}) {
        kytest::GraphTestTemplate::Options options;
        options.version = version;
        kytest::GraphTestTemplate old(options);
        RenderComp* comp = old.loadComp(R"({"layers": [{"type": 4, "transform": {"s": [3, 3, 3]}},
                                                        {"type": 1024, "transform": {"s": [3, 3, 3]}}]})");
        const float expected = std::string(version) == "1.3.9" ? 1.0f : 3.0f;
        EXPECT_FLOAT_EQ(comp->layers()[0]->scaleAt(0).x(), expected) << version;
        // The null layer keeps its scale of 3 in all three versions, which shows that the rule is
        // tied to cameras.
        EXPECT_FLOAT_EQ(comp->layers()[1]->scaleAt(0).x(), 3.0f) << version;
    }
}

TEST_F(RenderCompTest, CurrentTimeIsClampedToTheComposition) {
    RenderComp* comp = tpl.loadComp(R"({"fps": 25, "duration": 50})");
    // Fifty frames at 25 fps allow frames 0 to 49. Frame 50 is already outside and becomes 49,
    // which is 49 / 25 = 1.96 s. The time 1.5 s lies at frame 37.5: the frame is cut to 37 but the
    // seconds stay 1.5. int64_t{} selects the frame constructor, since a double means seconds.
    struct Case {
        TimeUnit time;
        bool inside;
        int64_t frame;
        double seconds;
    } cases[] = {
        {TimeUnit(-0.5, 25.0), false, 0, 0.0},          {TimeUnit(int64_t{50}, 25.0), false, 49, 1.96},
        {TimeUnit(int64_t{60}, 25.0), false, 49, 1.96}, {TimeUnit(1.5, 25.0), true, 37, 1.5},
        {TimeUnit(int64_t{0}, 25.0), true, 0, 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(comp->setCurrentTime(c.time), c.inside) << c.time.seconds();
        EXPECT_EQ(comp->currentTime().frame(), c.frame) << c.time.seconds();
        EXPECT_DOUBLE_EQ(comp->currentTime().seconds(), c.seconds) << c.time.seconds();
    }
    // An empty composition stays at frame 0.
    RenderComp* empty = tpl.loadComp(R"({"fps": 25})", "empty");
    // 0.2 s would be frame 5, but with a duration of zero no time counts as inside.
    EXPECT_FALSE(empty->setCurrentTime(TimeUnit(0.2, 25.0)));
    EXPECT_EQ(empty->currentTime().frame(), 0);
    EXPECT_DOUBLE_EQ(empty->currentTime().seconds(), 0.0);
}

TEST_F(RenderCompTest, ARateChangeKeepsEverySecond) {
    RenderComp* comp =
        tpl.loadComp(R"({"fps": 25, "duration": 250, "layers": [{"type": 1024, "range": [25, 50]}]})");
    // Seconds are kept and frames recomputed: 2.5 s becomes frame 75 at 30 fps. The layer starts
    // at 25 / 25 = 1 s, now frame 30, and its 50 frames still last 2 s.
    comp->setCurrentTime(TimeUnit(2.5, 25.0));
    comp->setFrameRate(30);
    EXPECT_DOUBLE_EQ(comp->currentTime().seconds(), 2.5);
    EXPECT_EQ(comp->currentTime().frame(), 75);
    EXPECT_EQ(comp->layers()[0]->startTime().frame(), 30);
    EXPECT_DOUBLE_EQ(comp->layers()[0]->duration().seconds(), 2.0);

    // A started frame counts as a whole one: 1.001 * 30 = 30.03 gives 31 frames, while exactly 1 s
    // gives 30.
    comp->setDuration(TimeUnit(1.001, 30.0));
    EXPECT_EQ(comp->frameCount(), 31u);
    comp->setDuration(TimeUnit(1.0, 30.0));
    EXPECT_EQ(comp->frameCount(), 30u);
}

TEST_F(RenderCompTest, ZeroSizeAndRateMeanTheOwnersAndBadValuesAreRefused) {
    kytest::LogCapture log;
    RenderComp* comp = tpl.loadComp(R"({"size": [0, 0], "fps": 0, "duration": 10})");
    // Zero isn't an error here: the size and the rate are those of the owner, 1920 by 1080 and 25
    // fps.
    EXPECT_EQ(comp->width(false), 1920);
    EXPECT_EQ(comp->height(false), 1080);
    EXPECT_DOUBLE_EQ(comp->frameRate(), 25.0);
    EXPECT_DOUBLE_EQ(root.frameRate(), 25.0);

    // Starts with good values, because a refused value can only be recognised by the old one still
    // being there.
    RenderComp* bad = tpl.loadComp(R"({"size": [640, 480], "fps": 30})", "bad");
    rapidjson::Document d;
    d.Parse(R"({"size": [-5, 10], "fps": -25, "duration": -3})");
    // The negative size and rate leave 640 and 30 in place, while the negative duration ends as 0
    // frames. Each of the three is logged once.
    bad->load(d, &tpl.config());
    EXPECT_EQ(bad->width(false), 640);
    EXPECT_DOUBLE_EQ(bad->frameRate(), 30.0);
    EXPECT_EQ(bad->frameCount(), 0u);
    // An oversized width is cut to 16384 and the valid height is taken as it is. The rate is a
    // string, so it is ignored without adding to the "negative" lines.
    d.Parse(R"({"size": [100000, 200], "fps": "25"})");
    bad->load(d, &tpl.config());
    EXPECT_EQ(bad->width(false), 16384);
    EXPECT_EQ(bad->height(false), 200);
    EXPECT_DOUBLE_EQ(bad->frameRate(), 30.0);
    EXPECT_EQ(log.count("negative"), 3u);
    EXPECT_EQ(log.count("cut to it"), 1u);
}

TEST_F(RenderCompTest, ACopyDuplicatesTheLayersAndTheirSources) {
    // The returned key is checked because the layer refers to the source by exactly this name.
    ASSERT_EQ(root.addSolidSource(Color(1, 0, 0, 1), 50, 40, "solid", "{}"), "solid");
    RenderComp* comp = tpl.loadComp(R"({"fps": 25, "duration": 100, "size": [320, 240], "layers": [
        {"type": 1, "uuid": "a", "source": "solid"}, {"type": 4, "uuid": "cam"}, {"type": 1024, "uuid": "n"},
        {"type": 513, "uuid": "adj"}]})");
    RenderComp* copy = root.findComp(root.cloneComp(comp));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->name(), comp->name());
    EXPECT_EQ(copy->width(false), 320);
    EXPECT_EQ(copy->frameCount(), 100u);
    ASSERT_EQ(copy->layerCount(), 4u);
    // Layers keep their uuid in the copy while the composition gets a new name, so a uuid
    // identifies a layer only together with its composition.
    EXPECT_EQ(copy->layers()[0]->uuid(), "a");
    EXPECT_EQ(copy->layers()[0]->parentComp(), copy);
    EXPECT_EQ(copy->cameras().size(), 1u);
    // The camera list of the copy points to the copied camera; sharing the pointer would tie the
    // copy to a layer of the original.
    EXPECT_NE(copy->cameras()[0], comp->cameras()[0]);
    // The copying form gives the copy a source of its own.
    EXPECT_NE(av(copy, 0)->sourceKey(), "solid");
    EXPECT_NE(av(copy, 0)->source(), nullptr);
    EXPECT_EQ(av(copy, 0)->source()->width(false), 50);
}

TEST_F(RenderCompTest, ADeepCloneCopiesSharedSourcesOnceAndNestedCompositionsOnce) {
    ASSERT_EQ(root.addSolidSource(Color(0, 1, 0, 1), 10, 10, "shared", ""), "shared");
    RenderComp* inner =
        tpl.loadComp(R"({"duration": 10, "layers": [{"type": 1, "source": "shared"}]})", "inner");
    ASSERT_EQ(root.addCompSource(inner, "innerSource", ""), "innerSource");
    RenderComp* outer = tpl.loadComp(R"({"duration": 10, "layers": [
        {"type": 1, "uuid": "s1", "source": "shared"}, {"type": 1, "uuid": "s2", "source": "shared"},
        {"type": 1, "uuid": "c1", "source": "innerSource"}, {"type": 1, "uuid": "c2", "source": "innerSource"}]})",
                                     "outer");
    // Starts empty and is filled during the clone. Four outer layers and one inner layer use two
    // sources, so it ends with two entries.
    RenderComp::KeyMap keys;
    RenderComp* clone = root.findComp(root.cloneComp(outer, keys));
    ASSERT_NE(clone, nullptr);
    // The first layer to meet "shared" causes the copy, and the second finds it in the map, so
    // both end with the same new key.
    EXPECT_EQ(av(clone, 0)->sourceKey(), av(clone, 1)->sourceKey());
    EXPECT_NE(av(clone, 0)->sourceKey(), "shared");
    EXPECT_EQ(av(clone, 2)->sourceKey(), av(clone, 3)->sourceKey());
    AVSource* innerCopy = av(clone, 2)->source();
    ASSERT_NE(innerCopy, nullptr);
    ASSERT_NE(innerCopy->comp(), nullptr);
    EXPECT_NE(innerCopy->comp(), inner);
    // The inner clone's layer shows the same copy of the shared source.
    EXPECT_EQ(av(innerCopy->comp(), 0)->sourceKey(), av(clone, 0)->sourceKey());
    EXPECT_EQ(keys.size(), 2u);
    // The nested clone is registered with root as well, although the call asked for the outer
    // composition.
    EXPECT_NE(root.findComp(innerCopy->comp()->name()), nullptr);
    // The originals keep their sources.
    EXPECT_EQ(av(outer, 0)->sourceKey(), "shared");
    EXPECT_EQ(av(outer, 2)->source()->comp(), inner);
}

TEST_F(RenderCompTest, DynamicCompositionsAreClonedAsTheirKind) {
    auto* source = new DynamicSourceComp(&root, "slot");
    source->setStyle(3);
    auto* segment = new DynamicSegmentComp(&root, "segment");
    // Added before segment is loaded, because the segment's layer names "slotSource".
    ASSERT_EQ(root.addCompSource(source, "slotSource", ""), "slotSource");
    rapidjson::Document d;
    d.Parse(R"({"layers": [{"type": 1, "source": "slotSource"}]})");
    segment->load(d, &tpl.config());
    segment->setup();
    // The cast checks the class of the copy: a plain RenderComp made from the dynamic one would
    // give null here.
    auto* sourceClone = dynamic_cast<DynamicSourceComp*>(root.findComp(root.cloneComp(source)));
    ASSERT_NE(sourceClone, nullptr);
    EXPECT_EQ(sourceClone->style(), 3);
    RenderComp::KeyMap keys;
    auto* segmentClone = dynamic_cast<DynamicSegmentComp*>(root.findComp(root.cloneComp("segment", keys)));
    ASSERT_NE(segmentClone, nullptr);
    ASSERT_EQ(segmentClone->sourceCount(), 1u);
    // The deep clone of the segment holds a copy of the slot composition, so changing one
    // segment's slot doesn't reach the other.
    EXPECT_NE(segmentClone->sourceComps()[0], source);
}

TEST_F(RenderCompTest, ARemovedCameraLeavesTheCameraList) {
    RenderComp* comp =
        tpl.loadComp(R"({"size": [640, 360], "layers": [{"type": 4, "uuid": "cam"}, {"type": 1024}]})");
    RenderCameraLayer* camera = comp->cameras().at(0);
    comp->setActiveCamera(camera);
    // Removing the layer gives it back to the caller, who deletes it. It was the active camera, so
    // the composition must not hold on to it after this point.
    ASSERT_TRUE(comp->removeLayer(camera));
    delete camera;
    EXPECT_TRUE(comp->cameras().empty());
    // The default camera stands in.
    RenderCameraLayer* fallback = comp->activeCamera();
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback, comp->defaultCamera());
    EXPECT_EQ(fallback->viewportWidth(), 640);
}

TEST_F(RenderCompTest, ACompositionThatShowsItselfIsCaught) {
    kytest::LogCapture log;
    // Loaded without layers first: the composition has to exist as the source "self" before one of
    // its own layers can show it.
    RenderComp* comp = tpl.loadComp(R"({"duration": 10, "layers": []})", "loop");
    ASSERT_EQ(root.addCompSource(comp, "self", ""), "self");
    rapidjson::Document d;
    d.Parse(R"({"layers": [{"type": 1, "source": "self", "range": [0, 10], "ui_key": "k"}]})");
    comp->load(d, &tpl.config());
    comp->setup();
    // This call and the walks below follow layers into their sources, so without a check for the
    // loop they would recurse without end.
    comp->setDirty(false);
    EXPECT_FALSE(comp->isDirty());
    FrameRequestMap requests;
    comp->collectSourceFrames(TimeUnit(0.0, 25.0), requests);
    std::vector<RenderLayer*> found;
    comp->findLayersByUiKey("k", found);
    // The layer counts once, although the composition can be reached again through it.
    EXPECT_EQ(found.size(), 1u);
    std::map<std::string, std::vector<AudioSegment>> segments;
    comp->collectAudioSegments(segments, AudioSegment(0, 0.4, 0));
    EXPECT_EQ(segments["self"].size(), 1u);
    // Both forms of cloning have to end as well, first the plain one and then the one with a
    // KeyMap.
    RenderComp* clone = root.findComp(root.cloneComp(comp));
    ASSERT_NE(clone, nullptr);
    RenderComp::KeyMap keys;
    EXPECT_NE(root.findComp(root.cloneComp(comp, keys)), nullptr);
    EXPECT_GE(log.count("shows itself"), 2u);
}

TEST_F(RenderCompTest, AudioSegmentsKeepSoundOnlyAtTheLayersOwnSpeed) {
    ASSERT_EQ(root.addSolidSource(Color(1, 1, 1, 1), 8, 8, "clip", ""), "clip");
    root.findSource("clip")->assetInfo()->mVolume = 0.8f;
    // All four layers play "clip": the first from 1 to 3 s at normal speed, the second stretched,
    // the third held by a remap number, the fourth for one frame of 0.04 s.
    RenderComp* comp = tpl.loadComp(R"({"fps": 25, "duration": 250, "layers": [
        {"type": 1, "source": "clip", "range": [25, 25, 50]},
        {"type": 1, "source": "clip", "range": [0, 0, 50], "stretch": 2},
        {"type": 1, "source": "clip", "range": [0, 0, 50], "remap": 0.2},
        {"type": 1, "source": "clip", "range": [0, 0, 1]}]})");
    std::map<std::string, std::vector<AudioSegment>> segments;
    comp->collectAudioSegments(segments, AudioSegment(0, comp->durationSeconds(), 0));
    EXPECT_EQ(segments["clip"].size(), 4u);
    // A window that leaves 0.005 s of the last layer drops it.
    segments.clear();
    // The window opens at 0.035 s, which leaves 0.04 - 0.035 = 0.005 s of the one-frame layer. In
    // point and offset are equal, so the composition's time 0 stays at 0.
    comp->collectAudioSegments(segments, AudioSegment(0.035, comp->durationSeconds(), 0.035));
    const std::vector<AudioSegment>& clip = segments["clip"];
    ASSERT_EQ(clip.size(), 3u);
    EXPECT_DOUBLE_EQ(clip[0].mInPoint, 1.0);
    EXPECT_DOUBLE_EQ(clip[0].mOutPoint, 3.0);
    EXPECT_DOUBLE_EQ(clip[0].mOffset, 0.0);
    EXPECT_FLOAT_EQ(clip[0].mVolume, 0.8f);
    // The stretched and the remapped layer keep their segments but are silent, so the count alone
    // doesn't tell what can be heard.
    EXPECT_FLOAT_EQ(clip[1].mVolume, 0.0f);
    EXPECT_FLOAT_EQ(clip[2].mVolume, 0.0f);
    // Nested in a window from 2.0 to 2.5 s whose time 0 lies at 0.5 s: the
    // segment is cut to the window, its offset is the time inside the layer.
    segments.clear();
    comp->collectAudioSegments(segments, AudioSegment(2.0, 2.5, 1.5));
    ASSERT_EQ(segments["clip"].size(), 3u);
    // Time 0 lies at 2.0 - 1.5 = 0.5 s, so the layer's 1 to 3 s become 1.5 to 3.5 s. Cut to the
    // window that is 2.0 to 2.5 s, and the cut starts 2.0 - 1.5 = 0.5 s into the layer.
    EXPECT_DOUBLE_EQ(segments["clip"][0].mInPoint, 2.0);
    EXPECT_DOUBLE_EQ(segments["clip"][0].mOutPoint, 2.5);
    EXPECT_DOUBLE_EQ(segments["clip"][0].mOffset, 0.5);
}

}  // namespace
