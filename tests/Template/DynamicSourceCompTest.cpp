/*
 * Checks how a medium is put into a slot of a dynamic template and how a segment hands media to
 * its slots. Replacing a slot's file finds or creates its media layer, points that layer at the
 * file and, depending on the slot's style, scales it and lays a blurred copy beneath. A segment
 * collects the distinct slots its layers show and fills them in order. The tests build slots and
 * segments by hand in one render root, so sources named by a layer are added before the slot is
 * loaded.
 */
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "Render/Core/Color.h"
#include "Render/Core/TimeUnit.h"
#include "Render/Core/Vec3.h"
#include "Render/Effects/GaussianBlurEffect.h"
#include "Render/Graph/RenderAVLayer.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Media/AVSource.h"
#include "Render/Template/DynamicSegmentComp.h"
#include "Render/Template/DynamicSourceComp.h"
#include "tests/support/GraphTestTemplate.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ReplaceTestTemplate.h"

using namespace KYVideoEngine::Core;
using kytest::fixtureFile;

namespace {

// Only the path is set; volume, loop and clip range keep their defaults.
ZuReplaceableAssetInfo medium(const std::string& path) {
    ZuReplaceableAssetInfo info;
    info.mPath = path;
    return info;
}

std::string wideVideo() {
    return fixtureFile("cache1080_a.mp4");
}

class DynamicSourceCompTest : public ::testing::Test {
protected:
    // A portrait slot of 1080 x 1920, 50 frames, loaded from the layers.
    DynamicSourceComp* slot(const std::string& layers, int32_t style, const std::string& name = "slot") {
        // The new comp can be found in the root under its name right away. The name leads to one
        // comp only, so a test that needs several slots gives each its own name.
        auto* comp = new DynamicSourceComp(&mTemplate.root(), 1080, 1920, 50, name);
        EXPECT_EQ(mTemplate.root().findComp(name), comp);
        rapidjson::Document document;
        document.Parse(("{\"layers\": " + layers + "}").c_str());
        comp->load(document, &mTemplate.config());
        comp->setup();
        // The style is set after loading and takes effect at the next replaceFile call, which
        // picks the scaling and the blurred copy by it.
        comp->setStyle(style);
        return comp;
    }
    RenderAVLayer* replace(DynamicSourceComp* comp, const std::string& path) {
        // replaceFile may change the start it is given, so it needs a variable here. A default
        // start stands for the beginning of the slot.
        TimeUnit start;
        return comp->replaceFile(medium(path), start);
    }
    std::string solid(const std::string& key) {
        return mTemplate.root().addSolidSource(Color(0.0f, 1.0f, 0.0f, 1.0f), 64, 64, key, "");
    }

    kytest::LogCapture mLog;
    kytest::GraphTestTemplate mTemplate;
};

void expectUniform(const Vec3& scale, float expected) {
    // The scales are computed ratios, so x and y get a small tolerance, while z must stay at 1.
    EXPECT_NEAR(scale.x(), expected, 1e-4f);
    EXPECT_NEAR(scale.y(), expected, 1e-4f);
    EXPECT_FLOAT_EQ(scale.z(), 1.0f);
}

}  // namespace

TEST_F(DynamicSourceCompTest, AWideVideoInAPortraitSlotIsScaledByStyle) {
    // The video is 1920 x 1080. Scaled by sx = 0.5625 it becomes 1080 x 607.5, which fits the
    // slot's width and leaves bands above and below. Scaled by sy = 1.778 it becomes about 3413 x
    // 1920, which fills the height and runs over the sides.
    const float sx = 1080.0f / 1920.0f;
    const float sy = 1920.0f / 1080.0f;
    // Styles 0, 5 and 6 fill the slot and 1 to 4 fit its width; 1, 4 and 6 add the blurred copy.
    // The unknown style 42 leaves the scale at 1 but still centres the layer.
    struct Case {
        int32_t style;
        float scale;
        bool blurred;
    } cases[] = {{0, sy, false}, {1, sx, true},  {2, sx, false}, {3, sx, false},
                 {4, sx, true},  {5, sy, false}, {6, sy, true},  {42, 1.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        DynamicSourceComp* comp = slot("[]", c.style, "slot" + std::to_string(c.style));
        RenderAVLayer* layer = replace(comp, wideVideo());
        ASSERT_NE(layer, nullptr);
        ASSERT_EQ(layer->source()->width(false), 1920);
        expectUniform(layer->scaleAt(0), c.scale);
        // The anchor is the centre of the video and the position the centre of the slot, so
        // scaling keeps the picture centred.
        EXPECT_EQ(layer->anchorAt(0), Vec3(960.0f, 540.0f, 0.0f));
        EXPECT_EQ(layer->positionAt(0), Vec3(540.0f, 960.0f, 0.0f));
        EXPECT_EQ(comp->mediaPath(), wideVideo());
        EXPECT_TRUE(comp->hasAnimatedMedia());
        // The new layer spans the whole slot.
        EXPECT_EQ(layer->duration().frame(), 50);
        EXPECT_EQ(comp->layerCount(), c.blurred ? 2u : 1u);
        if (!c.blurred) continue;
        auto* copy = dynamic_cast<RenderAVLayer*>(comp->layers().front());
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy, layer) << "the blurred copy is drawn first, beneath";
        // Both layers use one source, so a later change of its path reaches the copy as well.
        EXPECT_EQ(copy->sourceKey(), layer->sourceKey());
        // The copy fills the slot even when the media layer only fits its width; that way it
        // covers the bands the media layer leaves free.
        expectUniform(copy->scaleAt(0), sy);
        auto* blur = dynamic_cast<GaussianBlurEffect*>(copy->findEffect("ZU_Gaussian_Blur"));
        ASSERT_NE(blur, nullptr);
        EXPECT_FLOAT_EQ(blur->radius(), 20.0f);
    }
}

TEST_F(DynamicSourceCompTest, ALaterReplaceKeepsOneBlurredCopy) {
    DynamicSourceComp* comp = slot("[]", 1);
    RenderAVLayer* first = replace(comp, wideVideo());
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(comp->layerCount(), 2u);
    // Style 1 asks for a blurred copy again here. The slot has to recognise the one it already
    // has, or the count would grow to 3.
    RenderAVLayer* second = replace(comp, fixtureFile("cache_still1080.png"));
    EXPECT_EQ(second, first) << "the media layer is kept, its file source takes the new path";
    ASSERT_EQ(comp->layerCount(), 2u);
    auto* copy = dynamic_cast<RenderAVLayer*>(comp->layers().front());
    ASSERT_NE(copy, first);
    EXPECT_EQ(copy->source(), second->source());
    EXPECT_EQ(second->source()->filePath(), fixtureFile("cache_still1080.png"));
    // The answer follows the current medium: true for the video before, false for the still image
    // now.
    EXPECT_FALSE(comp->hasAnimatedMedia());
    // Copies of the slot keep one copy too.
    RenderComp::KeyMap keys;
    // cloneComp returns the name under which the root finds the copy. The clone starts with both
    // layers and must know its own blurred one, or the replace below would add a third.
    auto* clone =
        dynamic_cast<DynamicSourceComp*>(mTemplate.root().findComp(mTemplate.root().cloneComp(comp, keys)));
    ASSERT_NE(clone, nullptr);
    ASSERT_EQ(clone->layerCount(), 2u);
    ASSERT_NE(replace(clone, wideVideo()), nullptr);
    EXPECT_EQ(clone->layerCount(), 2u);
}

TEST_F(DynamicSourceCompTest, StyleSevenTakesTheContentLayerOfTheFirstFramedSolid) {
    const std::string frameKey = solid("frame-solid");
    // Only "frame" is a full match. "plain" has no effect, "stale" names a content layer "gone"
    // that does not exist, and "other" names an existing layer but comes later. The layer
    // "content" has no source until the replace gives it one.
    const std::string layers = R"([
        {"type": 1, "uuid": "plain", "source": "frame-solid"},
        {"type": 1, "uuid": "stale", "source": "frame-solid",
         "effects": [{"name": "ZU_Super_Frame", "data": [3, "stale", "gone", 0, 0, 0, 0, 1, 0, 0, 0, 0, 1]}]},
        {"type": 1, "uuid": "frame", "source": "frame-solid",
         "effects": [{"name": "ZU_Super_Frame", "data": [3, "frame", "content", 0, 0, 0, 0, 1, 0, 0, 0, 0, 1]}]},
        {"type": 1, "uuid": "other", "source": "frame-solid",
         "effects": [{"name": "ZU_Super_Frame", "data": [3, "other", "plain", 0, 0, 0, 0, 1, 0, 0, 0, 0, 1]}]},
        {"type": 1, "uuid": "content"}])";
    DynamicSourceComp* comp = slot(layers, 7);
    RenderAVLayer* layer = replace(comp, wideVideo());
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->uuid(), "content");
    EXPECT_EQ(layer->source()->filePath(), wideVideo());
    EXPECT_TRUE(comp->hasAnimatedMedia());
    // Nothing is fitted for style 7.
    EXPECT_EQ(layer->scaleAt(0), Vec3(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(comp->layerCount(), 5u);
    EXPECT_FALSE(mLog.contains("Illegal source comp"));
}

TEST_F(DynamicSourceCompTest, StyleSevenWithoutAFrameEffectFails) {
    solid("frame-solid");
    // A layer with the uuid "content" exists, but no frame effect points to it, so the replace
    // returns null and logs an error. The slot still remembers the requested path.
    DynamicSourceComp* comp =
        slot(R"([{"type": 1, "source": "frame-solid"}, {"type": 1, "uuid": "content"}])", 7);
    EXPECT_EQ(replace(comp, wideVideo()), nullptr);
    EXPECT_TRUE(mLog.contains("[ERROR]"));
    EXPECT_TRUE(mLog.contains("Illegal source comp! Replace File:" + wideVideo()));
    EXPECT_EQ(comp->mediaPath(), wideVideo());
}

TEST_F(DynamicSourceCompTest, ASourceImageLayerKeepsItsPlaceAndTime) {
    const std::string key =
        mTemplate.root().addFileSource(fixtureFile("cache_still1080.png"), "photo", 0.0, "");
    DynamicSourceComp* comp =
        slot(R"([{"type": 1, "ui_key": "_source_img_", "source": "photo", "range": [5, 0, 20],
                                        "transform": {"s": [2, 2, 1], "p": [10, 20, 0]}}])",
             1);
    // The layer keeps its source key while the source behind it takes the new path. Although the
    // style is 1, the scale, position and start from the template stay as loaded.
    RenderAVLayer* layer = replace(comp, wideVideo());
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->sourceKey(), key);
    EXPECT_EQ(layer->source()->filePath(), wideVideo());
    EXPECT_EQ(layer->scaleAt(0), Vec3(2.0f, 2.0f, 1.0f));
    EXPECT_EQ(layer->positionAt(0), Vec3(10.0f, 20.0f, 0.0f));
    EXPECT_EQ(layer->startTime().frame(), 5);
    EXPECT_EQ(comp->layerCount(), 1u) << "no blurred copy";
    EXPECT_EQ(comp->mediaLayer(), layer);
}

TEST_F(DynamicSourceCompTest, MediaThatCannotBeOpenedIsNotFitted) {
    DynamicSourceComp* comp = slot(R"([{"type": 1, "ui_key": "_dynamic_img_"}])", 1);
    // The failed open returns null, yet the layer is left with an invalid source. With no usable
    // size there is nothing to fit, so the scale stays at 1 and style 1 adds no copy.
    EXPECT_EQ(replace(comp, "/no/such/video.mp4"), nullptr);
    RenderAVLayer* layer = comp->mediaLayer();
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->source(), nullptr);
    EXPECT_FALSE(layer->source()->isValid());
    EXPECT_EQ(comp->layerCount(), 1u);
    EXPECT_EQ(layer->scaleAt(0), Vec3(1.0f, 1.0f, 1.0f));
    // A start given by the caller is kept and set on a layer that fits.
    TimeUnit start(int64_t{7}, 25.0);
    // The same slot recovers from the failed open as soon as it gets a file that can be read.
    ASSERT_NE(comp->replaceFile(medium(wideVideo()), start), nullptr);
    EXPECT_EQ(comp->mediaLayer()->startTime().frame(), 7);
    TimeUnit defaulted;
    comp->replaceFile(medium(wideVideo()), defaulted);
    EXPECT_DOUBLE_EQ(defaulted.rate(), 25.0) << "a default start becomes frame 0 at the slot's rate";
}

// ---- segments ----

class DynamicSegmentCompTest : public DynamicSourceCompTest {
protected:
    // Builds a segment with one layer per listed slot, in that order. A slot listed twice gets two
    // layers on one source, which is how the tests show that it counts once.
    DynamicSegmentComp* segment(const std::vector<DynamicSourceComp*>& shown) {
        auto* seg = new DynamicSegmentComp(&mTemplate.root(), "segment");
        for (DynamicSourceComp* comp : shown) {
            std::string& key = mKeys[comp];
            // The source of a slot is added on first use and its key remembered, so that later
            // layers share it.
            if (key.empty()) key = mTemplate.root().addCompSource(comp, "key-" + comp->name(), "");
            auto* layer = new RenderAVLayer(seg);
            seg->addLayer(layer, false, LayerGroupType::Content);
            layer->setSourceKey(key, true);
        }
        // The slots are gathered from the layers, so this has to come after all of them have been
        // added.
        seg->collectSources();
        return seg;
    }
    RenderAVLayer* layerAt(RenderComp* comp, size_t i) {
        return dynamic_cast<RenderAVLayer*>(comp->layers().at(i));
    }

    std::map<DynamicSourceComp*, std::string> mKeys;
};

TEST_F(DynamicSegmentCompTest, SlotsAreFilledInOrderAndExtraMediaAreLeftOut) {
    DynamicSourceComp* a = slot("[]", 0, "a");
    DynamicSourceComp* b = slot("[]", 0, "b");
    DynamicSegmentComp* seg = segment({a, a, b});
    ASSERT_EQ(seg->sourceCount(), 2u) << "the same slot shown twice counts once";
    EXPECT_EQ(seg->sourceComps(), (std::vector<DynamicSourceComp*>{a, b}));

    const std::string image = fixtureFile("cache_still1080.png");
    std::vector<RenderAVLayer*> out;
    seg->replaceAll({medium(wideVideo()), medium(image), medium("/unused.png")}, &out);
    // There is one result per medium. Slot a reports the first layer that shows it (0, not 1),
    // slot b reports layer 2, and the third medium finds no slot and gives null.
    EXPECT_EQ(out, (std::vector<RenderAVLayer*>{layerAt(seg, 0), layerAt(seg, 2), nullptr}));
    EXPECT_EQ(a->mediaPath(), wideVideo());
    EXPECT_EQ(b->mediaPath(), image);
    EXPECT_EQ(seg->findSourceCompByPath(image), b);
    EXPECT_EQ(seg->sourceLayerByPath(wideVideo()), layerAt(seg, 0));
    std::vector<RenderLayer*> users;
    seg->collectUserLayersByPath(wideVideo(), users);
    EXPECT_EQ(users.size(), 2u) << "both layers that show slot a";
    EXPECT_EQ(seg->findSourceCompByPath(""), nullptr);
    EXPECT_EQ(seg->sourceLayerByPath("/nothing"), nullptr);
}

TEST_F(DynamicSegmentCompTest, FewerMediaThanSlotsReplaceNothing) {
    DynamicSourceComp* a = slot("[]", 0, "a");
    DynamicSourceComp* b = slot("[]", 0, "b");
    DynamicSegmentComp* seg = segment({a, b});
    // The list starts with a leftover layer to prove that replaceAll overwrites old content: one
    // medium gives one entry, and it is null.
    std::vector<RenderAVLayer*> out{layerAt(seg, 0)};
    seg->replaceAll({medium(wideVideo())}, &out);
    EXPECT_EQ(out, (std::vector<RenderAVLayer*>{nullptr}));
    // Filling is all or nothing: one medium for two slots leaves even the first slot empty.
    EXPECT_TRUE(a->mediaPath().empty());
    EXPECT_EQ(a->layerCount(), 0u);
}

TEST_F(DynamicSegmentCompTest, ADeepCopyShowsCopiesOfItsSlots) {
    DynamicSourceComp* a = slot("[]", 0, "a");
    DynamicSegmentComp* seg = segment({a, a});
    RenderComp::KeyMap keys;
    auto* copy =
        dynamic_cast<DynamicSegmentComp*>(mTemplate.root().findComp(mTemplate.root().cloneComp(seg, keys)));
    ASSERT_NE(copy, nullptr);
    // Both layers of the original show slot a, and in the copy both must show the same new slot.
    // Two separate copies of it would make the count 2.
    ASSERT_EQ(copy->sourceCount(), 1u);
    EXPECT_NE(copy->sourceComps().front(), a);
    // The result list is optional; null means the caller does not want the layers.
    copy->replaceAll({medium(wideVideo())}, nullptr);
    EXPECT_EQ(copy->sourceComps().front()->mediaPath(), wideVideo());
    EXPECT_TRUE(a->mediaPath().empty()) << "the original segment's slot is untouched";
}
