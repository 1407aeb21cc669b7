/*
 * Checks layers that show a source: how binding changes size, flags and the source's list of
 * users, and how mattes, masks, effects and the composite pass react. The tests load small
 * compositions from JSON, fetch layers by index and change them through setters. Sources are found
 * by key in the root manager, so they must be added before the layer that names them is loaded.
 * Several tests are about lifetime: sources, compositions and layers point at each other, and the
 * links must be dropped or moved when one side changes.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

#include "Render/Graph/CompositeRenderPass.h"
#include "Render/Graph/MaskRender.h"
#include "Render/Graph/RenderAVLayer.h"
#include "Render/Graph/RenderAdjustmentLayer.h"
#include "Render/Graph/RenderComp.h"
#include "Render/Graph/RenderEffect.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Media/AVSource.h"
#include "Render/Shape/Shape.h"
#include "tests/support/GraphTestTemplate.h"
#include "tests/support/LogCapture.h"
#include "tests/support/MathPrinters.h"

using namespace KYVideoEngine::Core;

namespace {

// One entry of the outer array is one path, so a mask loaded with this data reports a single path
// however many lines it has.
const char* kSquare = R"([{"lines": [[[0, 0], [10, 0]], [[10, 0], [10, 10]], [[10, 10], [0, 10]]]}])";

class AVLayerTest : public ::testing::Test {
protected:
    // The layers in the tests name these sources by key, so a key that came back changed would
    // make the later checks meaningless; ASSERT stops the test there.
    void SetUp() override {
        ASSERT_EQ(root.addSolidSource(Color(1, 0, 0, 1), 200, 100, "solid", ""), "solid");
        ASSERT_EQ(root.addTextureSource(GLTexture(5, false), 2, 64, 64, "tex"), "tex");
    }
    // The counter gives each composition a name of its own (av1, av2 and so on), so a test can
    // load several side by side.
    RenderComp* comp(const std::string& layers, int width = 1920, int height = 1080) {
        return tpl.loadComp("{\"fps\": 25, \"duration\": 100, \"size\": [" + std::to_string(width) + ", " +
                                std::to_string(height) + "], \"layers\": [" + layers + "]}",
                            "av" + std::to_string(++count));
    }
    // Gives null when the layer at i is of another kind, a camera for example, so the index must
    // fit the JSON of the test.
    static RenderAVLayer* at(RenderComp* c, size_t i) {
        return dynamic_cast<RenderAVLayer*>(c->layers().at(i));
    }

    // Must stay above root, whose initializer calls into it; members are initialized in the order
    // they are declared.
    kytest::GraphTestTemplate tpl;
    RenderManager& root = tpl.root();
    int count = 0;
};

TEST_F(AVLayerTest, BindingTakesTheSourcesSizeAndOnlyEverAddsFlagBits) {
    RenderAVLayer* layer = at(comp(R"({"type": 1, "source": "solid"})"), 0);
    // The type in the JSON supplies the first bits and binding adds to them: 0x01 with 0x40 gives
    // 0x41. Binding the texture source below leaves the same value.
    EXPECT_EQ(layer->flags(), 0x41);
    EXPECT_EQ(layer->width(false), 200);
    EXPECT_EQ(layer->bounds().mBaseSize, Vec2i(200, 100));
    // A layer without a duration takes the source's.
    EXPECT_DOUBLE_EQ(layer->duration().seconds(), root.findSource("solid")->duration().seconds());
    EXPECT_TRUE(layer->isRenderable());
    EXPECT_EQ(root.findSource("solid")->users().count(layer), 1u);

    layer->setSourceKey("tex", true);
    EXPECT_EQ(layer->flags(), 0x41);
    EXPECT_EQ(layer->width(false), 64);
    // Rebinding signs the layer off from the old source. A layer left in that set would be a stale
    // pointer once it is deleted.
    EXPECT_TRUE(root.findSource("solid")->users().empty());
    EXPECT_EQ(layer->sourceTexture(), GLTexture(5, false));
    EXPECT_EQ(layer->inputTexture(), GLTexture(5, false));

    // An unknown key unbinds the layer, and the key reads back as empty, not as the name that was
    // not found.
    layer->setSourceKey("none", true);
    EXPECT_EQ(layer->sourceKey(), "");
    EXPECT_FALSE(layer->isRenderable());
}

TEST_F(AVLayerTest, ACollapsedCompositionLayerResizesAndLinksTheInnerLayers) {
    RenderComp* inner = comp(R"({"type": 1024, "uuid": "in1"}, {"type": 1024, "uuid": "in2"})", 300, 300);
    ASSERT_EQ(root.addCompSource(inner, "innerSource", ""), "innerSource");
    // The type 131073 is 0x20001. Binding to a composition adds 0x1000, where the solid source
    // added 0x40, so the flags become 0x21001.
    RenderComp* host = comp(R"({"type": 131073, "uuid": "host", "source": "innerSource"})", 1280, 720);
    RenderAVLayer* layer = at(host, 0);
    EXPECT_EQ(layer->flags(), 0x21001);
    // The inner composition was loaded at 300 by 300 and takes the size of the host composition as
    // soon as the collapsed layer is bound.
    EXPECT_EQ(inner->width(false), 1280);
    EXPECT_EQ(inner->height(false), 720);
    for (RenderLayer* l : inner->layers()) {
        // The link is stored as a composition name and a uuid, and linkedLayer resolves the pair
        // to the layer itself. Both inner layers must get it, not just the first.
        EXPECT_EQ(l->linkCompName(), host->name());
        EXPECT_EQ(l->linkUuid(), "host");
        EXPECT_EQ(l->linkedLayer(), layer);
    }
    EXPECT_FALSE(layer->needsOffscreen());
    // One effect is enough to change the answer: the collapsed layer could do without a target of
    // its own before, and now needs one.
    layer->addEffect(RenderEffect::create("TEST_Grow", layer));
    EXPECT_TRUE(layer->needsOffscreen());
    EXPECT_TRUE(layer->collapsedWithEffects());
}

// The host is set whenever a layer shows the composition; a layer that shows
// something else, or whose source goes from the pool, must not stay the
// host of a composition that outlives it.
TEST_F(AVLayerTest, ALayerThatStopsShowingACompositionIsNoLongerItsHost) {
    RenderComp* inner = comp(R"({"type": 1024, "uuid": "in1"})", 300, 300);
    ASSERT_EQ(root.addCompSource(inner, "innerSource", ""), "innerSource");
    RenderComp* host = comp(R"({"type": 1, "uuid": "a", "source": "innerSource"},
                              {"type": 1, "uuid": "b", "source": "innerSource"})");
    RenderAVLayer* a = at(host, 0);
    RenderAVLayer* b = at(host, 1);
    ASSERT_NE(a->source(), nullptr);
    ASSERT_NE(b->source(), nullptr);

    inner->setHostLayer(a);
    // The host is cleared, not handed on to b, although b still shows the same composition.
    a->setSource(root.findSource("solid"));
    EXPECT_EQ(inner->hostLayer(), nullptr);

    inner->setHostLayer(b);
    a->setSource(root.findSource("tex"));  // a rebinding elsewhere leaves b the host
    EXPECT_EQ(inner->hostLayer(), b);
    // Removing the source does not delete the composition, which the root still finds by name
    // below. A host pointer kept here could therefore be followed later.
    root.removeSource("innerSource", true);
    EXPECT_EQ(inner->hostLayer(), nullptr);
    EXPECT_EQ(root.findComp(inner->name()), inner);
}

TEST_F(AVLayerTest, TheTrackMatteIsTheNextLayerUnlessItIsACamera) {
    RenderComp* c = comp(R"({"type": 1, "uuid": "a", "matte": 1}, {"type": 1, "uuid": "b", "matte": 1},
                           {"type": 4, "uuid": "cam"}, {"type": 1, "uuid": "d"}, {"type": 1, "uuid": "e", "matte": 2},
                           {"type": 1, "uuid": "f"})");
    // The layer after a is b, which becomes its matte. The layer after b is the camera, so b gets
    // none although it asks for one, and d gets none because it sets no matte mode.
    EXPECT_EQ(at(c, 0)->trackMatteLayer(), c->findLayer("b"));
    EXPECT_EQ(at(c, 1)->trackMatteLayer(), nullptr);
    EXPECT_EQ(at(c, 3)->trackMatteLayer(), nullptr);
    // The flag is set after loading and still counts, so the matte is not settled once and for all
    // when the JSON is read.
    c->findLayer("f")->setFlags(RenderLayer::kFlagNoMatte, true);
    EXPECT_EQ(at(c, 4)->trackMatteLayer(), nullptr);
    EXPECT_EQ(at(c, 0)->compositePass()->matteMode(), 1);
}

TEST_F(AVLayerTest, MasksAreMadeOnlyForPathsAndAdjustmentMasksCoverTheComposition) {
    RenderComp* c =
        comp(R"({"type": 1, "source": "solid", "mask": []}, {"type": 513, "uuid": "adj"})", 640, 360);
    RenderAVLayer* layer = at(c, 0);
    EXPECT_EQ(layer->mask(), nullptr);
    // Empty paths do not create a mask. Further down the same call on a layer that has one keeps
    // the mask object and makes it inactive, so a non-null mask does not mean that masking takes
    // place.
    layer->setMaskPaths({}, false);
    EXPECT_EQ(layer->mask(), nullptr);
    Shape square;
    square.rect(0, 0, 10, 10);
    layer->setMaskPaths({&square}, false);
    ASSERT_NE(layer->mask(), nullptr);
    EXPECT_TRUE(layer->hasActiveMask());
    EXPECT_EQ(layer->mask()->owner(), layer);
    // The mask holds a shape of its own and not the pointer passed in, so it does not depend on
    // the lifetime of the local square.
    EXPECT_NE(layer->mask()->paths()[0], &square);
    layer->setMaskPaths({}, false);
    ASSERT_NE(layer->mask(), nullptr);
    EXPECT_FALSE(layer->hasActiveMask());

    RenderAVLayer* adjustment = at(c, 1);
    EXPECT_EQ(adjustment->width(false), 640);
    EXPECT_FALSE(adjustment->isRenderable());
    adjustment->setMaskPaths({Shape::create()}, true);
    // The owner is the composition, not the layer as above: an adjustment layer has no picture of
    // its own, and its mask is measured against the whole 640 by 360.
    EXPECT_EQ(adjustment->mask()->owner(), c);
    EXPECT_TRUE(adjustment->needsOffscreen());

    // A string in the mask field names a data file, while an array holds the paths directly. The
    // index in the file becomes the first frame of the mask.
    tpl.writeData("mask.json", std::string(R"({"index": 3, "data": [)") + kSquare + "]}");
    RenderAVLayer* loaded = at(comp(R"({"type": 1, "source": "solid", "mask": "mask.json"})"), 0);
    ASSERT_NE(loaded->mask(), nullptr);
    EXPECT_EQ(loaded->mask()->firstFrame(), 3);
    EXPECT_EQ(loaded->mask()->paths().size(), 1u);
    // A copy takes a copy of the mask.
    RenderAVLayer copy(*loaded);
    ASSERT_NE(copy.mask(), nullptr);
    EXPECT_NE(copy.mask(), loaded->mask());
    // The owner must be the copy. A mask still pointing at the loaded layer would use the wrong
    // layer, and a dead one after that layer is deleted.
    EXPECT_EQ(copy.mask()->owner(), &copy);
}

TEST_F(AVLayerTest, CornersAndHitTestsFollowTheLayerInItsComposition) {
    RenderComp* c = comp(R"({"type": 1, "source": "solid", "range": [0, 100],
                             "transform": {"a": [100, 50], "p": [960, 540], "s": [2, 2]}})");
    RenderAVLayer* layer = at(c, 0);
    Vec2 tl, tr, br, bl;
    layer->corners(tl, tr, br, bl, false);
    // The corners come out of float matrix products, so they are compared within a hundredth of a
    // pixel.
    const auto near = [](const Vec2& a, const Vec2& b) {
        return std::abs(a.x() - b.x()) < 1e-2f && std::abs(a.y() - b.y()) < 1e-2f;
    };
    // A corner is (corner - anchor) * scale + position. The top left of the 200 by 100 source
    // gives (0 - 100) * 2 + 960 = 760 and (0 - 50) * 2 + 540 = 440; the bottom right gives 1160
    // and 640.
    EXPECT_TRUE(near(tl, Vec2(760, 440))) << tl.x() << "," << tl.y();
    EXPECT_TRUE(near(tr, Vec2(1160, 440)));
    EXPECT_TRUE(near(br, Vec2(1160, 640)));
    EXPECT_TRUE(near(bl, Vec2(760, 640)));
    const Rect box = layer->boundsInComp(false);
    EXPECT_TRUE(near(Vec2(box.x(), box.y()), Vec2(760, 440)) &&
                near(Vec2(box.width(), box.height()), Vec2(400, 200)));
    EXPECT_TRUE(layer->containsPoint(Vec2(960, 540), false));
    // One pixel past the right edge at 1160; the next point is one pixel above the top edge at
    // 440.
    EXPECT_FALSE(layer->containsPoint(Vec2(1161, 540), false));
    EXPECT_FALSE(layer->containsPoint(Vec2(960, 439), false));
    Vec2 range;
    layer->depthRange(range, TimeUnit(int64_t{0}, 25.0), false);
    // The range comes back inverted, with the minimum above the maximum. It stands for no depth at
    // all, and merging it with another range by min and max changes nothing.
    EXPECT_EQ(range, Vec2(FLT_MAX, -FLT_MAX));
}

TEST_F(AVLayerTest, PassSettersKeepValidModesAndFollowTheRootsResampling) {
    kytest::LogCapture log;
    RenderAVLayer* layer = at(comp(R"({"type": 1, "source": "solid", "blend": 3})"), 0);
    CompositeRenderPass* pass = layer->compositePass();
    EXPECT_EQ(pass->blendMode(), 3);
    // A bad value set again (every frame) is warned about once.
    for (int mode : {29, 29, -1, -1}) layer->setBlendMode(mode);
    EXPECT_EQ(layer->blendMode(), 3);
    EXPECT_EQ(pass->blendMode(), 3);
    // Four calls give two lines, one for 29 and one for -1. The mode stays at 3, the last valid
    // one, in the layer and in the pass.
    EXPECT_EQ(log.count("blend mode"), 2u);
    pass->setResampleMode(3);
    EXPECT_EQ(pass->resampleMode(), 3);
    for (int frame = 0; frame < 3; ++frame) pass->setResampleMode(7);
    EXPECT_EQ(pass->resampleMode(), 3);
    EXPECT_EQ(log.count("resample mode"), 1u);
    root.setResamplingEnabled(false);
    pass->setResampleMode(2);
    // With resampling switched off at the root even the valid modes 2 and 3 read back as 0.
    EXPECT_EQ(pass->resampleMode(), 0);
    pass->setResampleMode(3);
    EXPECT_EQ(pass->resampleMode(), 0);

    // The matte texture is taken only while a matte mode is set.
    pass->setMatteTexture(GLTexture(7, false));
    EXPECT_EQ(pass->matteTexture(), GLTexture());
    layer->setMatteMode(1);
    pass->setMatteTexture(GLTexture(7, false));
    EXPECT_EQ(pass->matteTexture(), GLTexture(7, false));
    Mat4 flat;
    // A scale of 0 in y flattens the matte and leaves a matrix without an inverse, so the matte is
    // reported as hidden.
    flat.setToScale(1, 0, 1);
    pass->setMatteTransform(flat);
    EXPECT_TRUE(pass->isMatteHidden());
    Mat4 moved;
    moved.setToTranslation(5, 0, 0);
    pass->setMatteTransform(moved);
    EXPECT_FALSE(pass->isMatteHidden());
    // The pass keeps the inverse of the matrix it was given: after a move by 5 in x, the point (5,
    // 0, 0) maps back to the origin.
    EXPECT_EQ(pass->matteTransform().transformPoint(Vec3(5, 0, 0)), Vec3(0, 0, 0));
}

TEST_F(AVLayerTest, FrameRequestsAskTheMatteTheSourceAndEveryEffect) {
    RenderComp* c = comp(R"({"type": 1, "source": "solid", "matte": 1, "range": [0, 100],
                             "effects": [{"name": "TEST_Grow", "applicable": false}]},
                            {"type": 1, "source": "tex", "range": [0, 100], "effects": [{"name": "TEST_Grow"}]})");
    FrameRequestMap requests;
    at(c, 0)->collectSourceFrames(TimeUnit(0.4, 25.0), requests);
    ASSERT_EQ(requests.count("grow"), 1u);
    // One request comes from the layer's own effect, which is asked even though it is marked as
    // not applicable, and one from the effect of the next layer, which serves as the matte.
    EXPECT_EQ(requests["grow"].size(), 2u);
    // Requests add up in the map, so it is emptied before the next count. The composition then
    // asks both layers: two requests through the first and one from the second on its own account,
    // three in all.
    requests.clear();
    c->collectSourceFrames(TimeUnit(0.4, 25.0), requests);
    EXPECT_EQ(requests["grow"].size(), 3u);
}

}  // namespace
