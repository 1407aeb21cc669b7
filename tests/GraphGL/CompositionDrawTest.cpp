// Drawing of compositions and their 2D layers, read back from the root's
// output texture: order and opacity, track mattes, the copy a covering
// layer skips, the output pass, adjustment and collapsed layers and the
// effect chain's enlarged content box.
#include <gtest/gtest.h>

#include <vector>

#include "Render/Core/TimeUnit.h"
#include "Render/GL/GLRenderDestination.h"
#include "Render/Graph/CompositeRenderPass.h"
#include "Render/Graph/RenderAVLayer.h"
#include "Render/Graph/RenderAdjustmentLayer.h"
#include "Render/Graph/RenderComp.h"
#include "Render/Graph/RenderEffect.h"
#include "Render/Graph/RenderManager.h"
#include "tests/support/DrawTestRoot.h"
#include "tests/support/GLTestEnvironment.h"
#include "tests/support/InvertEffect.h"
#include "tests/support/MathPrinters.h"
#include "tests/support/PadEffect.h"

using namespace KYVideoEngine::Core;
using kytest::DrawTestRoot;
using kytest::Rgba;
using kytest::rgbaNear;

namespace {

// Colours here are straight, not premultiplied: blue at half opacity over nothing is expected as
// (0, 0, 255, 128), with its blue undimmed.
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kGreen{0, 255, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};
constexpr Rgba kCyan{0, 255, 255, 255};
constexpr Rgba kClear{0, 0, 0, 0};

class CompositionDraw : public ::testing::Test {
protected:
    // A skip raised in SetUp also keeps the test body from running, so no test reaches a GL call
    // without a context.
    void SetUp() override {
        if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
    }
};

// Red covers 0 to 11 on both axes and blue 4 to 15, so the samples fall on red alone (2, 2), on
// both (8, 8), on blue alone (14, 14) and on neither (14, 1).
TEST_F(CompositionDraw, LayersCompositeInListOrderWithTheirOpacity) {
    DrawTestRoot t(16, 16);
    t.solid("red", 12, 12, kRed);
    t.solid("blue", 12, 12, kBlue);
    RenderAVLayer* red = t.layer("red", 0, 0);
    RenderAVLayer* blue = t.layer("blue", 4, 4);
    blue->setOpacityAt(0.5f, 0);
    t.renderFrame();
    EXPECT_TRUE(rgbaNear(t.pixel(2, 2), kRed));
    // Half of blue over opaque red: 255 * 0.5 = 127.5 for each of the two channels, and the alpha
    // stays full because red below is opaque.
    EXPECT_TRUE(rgbaNear(t.pixel(8, 8), {128, 0, 127, 255}));
    // Over nothing the colour stays and the alpha is the opacity.
    EXPECT_TRUE(rgbaNear(t.pixel(14, 14), {0, 0, 255, 128}));
    // Also pins the direction of y: read from the bottom up, this pixel would fall inside blue.
    EXPECT_TRUE(rgbaNear(t.pixel(14, 1), kClear));

    // Red is now the upper layer and opaque, so it hides blue where they overlap. Blue keeps its
    // own opacity, which belongs to the layer and not to its place in the list.
    t.root().swapLayers(red, blue);
    t.renderFrame();
    EXPECT_TRUE(rgbaNear(t.pixel(8, 8), kRed));
    EXPECT_TRUE(rgbaNear(t.pixel(2, 2), kRed));
    EXPECT_TRUE(rgbaNear(t.pixel(14, 14), {0, 0, 255, 128}));
}

TEST_F(CompositionDraw, TheNextLayerIsATrackMatteInEveryMode) {
    // Columns 0-5 opaque white, 6-10 opaque black, 11-15 transparent.
    std::vector<uint8_t> matte;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // The three bands tell alpha from brightness: white and black share alpha 255 but
            // differ in brightness, while the transparent band is low in both.
            const Rgba p = x < 6 ? Rgba{255, 255, 255, 255} : x < 11 ? Rgba{0, 0, 0, 255} : kClear;
            matte.insert(matte.end(), p.begin(), p.end());
        }
    }
    struct Case {
        int mode;
        bool invertedMatte;
        // Whether red is expected in the white, black and transparent band, in that order. Modes 1
        // and 2 follow the matte's alpha and its reverse, modes 3 and 4 its brightness and its
        // reverse. Black therefore shows red in mode 1 but not in mode 3.
        bool visible[3];
    } cases[] = {
        {1, false, {true, true, false}},
        {2, false, {false, false, true}},
        {3, false, {true, false, false}},
        {4, false, {false, true, true}},
        // A matte with an effect is rendered whole first: its inverted
        // colours count.
        {3, true, {false, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << (c.invertedMatte ? " inverted" : ""));
        DrawTestRoot t(16, 16);
        t.solid("red", 16, 16, kRed);
        t.picture("matte", 16, 16, matte);
        RenderAVLayer* layer = t.layer("red");
        layer->setMatteMode(c.mode);
        // Nothing but its place in the list ties the matte to the red layer, so it has to be added
        // directly after it.
        RenderAVLayer* matteLayer = t.layer("matte");
        // Not drawn itself, still the matte.
        matteLayer->setEnabled(false);
        if (c.invertedMatte)
            matteLayer->addEffect(RenderEffect::create(kytest::InvertEffect::kMatchName, matteLayer));
        t.renderFrame();
        // One column well inside each band, away from the edges at 6 and 11.
        const int columns[3] = {2, 8, 13};
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(rgbaNear(t.pixel(columns[i], 8), c.visible[i] ? kRed : kClear)) << i;
        if (c.invertedMatte) {
            EXPECT_EQ(layer->compositePass()->matteTransform(), Mat4());
            EXPECT_EQ(layer->compositePass()->matteSize(), Vec2(16, 16));
        }
    }
}

TEST_F(CompositionDraw, ALayerThatCoversTheCompositionSkipsTheCopyOfThePictureBelow) {
    // On the full-copy path a covering layer skips the copy; by default a
    // Normal layer never copies the whole picture below.
    for (const bool fullCopy : {true, false}) {
        SCOPED_TRACE(fullCopy ? "full copy" : "default");
        DrawTestRoot t(16, 16);
        t.root().setFullCopyCompositing(fullCopy);
        t.solid("red", 16, 16, kRed);
        t.solid("blue", 16, 16, kBlue);
        t.layer("red");
        RenderAVLayer* top = t.layer("blue");
        t.renderFrame();
        EXPECT_EQ(top->compositePass()->inputCopyCount(), 0u);
        EXPECT_TRUE(rgbaNear(t.pixel(8, 8), kBlue));
        // One pixel to the right uncovers column 0, so the layer no longer hides everything below
        // it.
        top->setPositionAt(Vec3(1, 0, 0), 0);
        t.renderFrame();
        // The count runs on over both frames, so 1 means that only the second frame copied.
        EXPECT_EQ(top->compositePass()->inputCopyCount(), fullCopy ? 1u : 0u);
        // Where it moved away the picture below shows.
        EXPECT_TRUE(rgbaNear(t.pixel(0, 8), kRed));
        EXPECT_TRUE(rgbaNear(t.pixel(8, 8), kBlue));
    }
}

TEST_F(CompositionDraw, TheOutputPassLaysTheFrameOverTheBackground) {
    DrawTestRoot t(16, 16, Color(0, 0, 1, 1));
    // Red fills columns 0 to 7 only. Column 4 mixes half red with the blue background, while
    // column 12 shows the background alone.
    t.solid("red", 8, 16, kRed);
    t.layer("red")->setOpacityAt(0.5f, 0);
    t.renderFrame();
    EXPECT_TRUE(t.root().outputPassRan());
    EXPECT_TRUE(rgbaNear(t.pixel(4, 8), {128, 0, 127, 255}));
    EXPECT_TRUE(rgbaNear(t.pixel(12, 8), kBlue));
}

TEST_F(CompositionDraw, AnAdjustmentLayerChangesWhatLiesBelowItWithinItsTime) {
    DrawTestRoot t(16, 16);
    t.solid("red", 16, 16, kRed);
    t.solid("green", 8, 8, kGreen);
    t.layer("red");
    auto* adjustment = new RenderAdjustmentLayer(&t.root());
    adjustment->addEffect(RenderEffect::create(kytest::InvertEffect::kMatchName, adjustment));
    t.root().addLayer(adjustment, false, LayerGroupType::Content);
    // The layer starts at 10 and lasts 10, so of the frames drawn below 0 lies before it, 15
    // within it and 25 after its end at 20.
    adjustment->setInPoint(TimeUnit(int64_t{10}, 25.0));
    adjustment->setDuration(TimeUnit(int64_t{10}, 25.0));
    adjustment->setup();
    // Added after the adjustment layer, green lies above it and must keep its colour in all three
    // frames, even while red below turns to cyan.
    t.layer("green", 8, 8);
    const struct {
        int64_t frame;
        Rgba below;
    } frames[] = {{0, kRed}, {15, kCyan}, {25, kRed}};
    for (const auto& f : frames) {
        SCOPED_TRACE(f.frame);
        t.renderFrame(f.frame);
        EXPECT_TRUE(rgbaNear(t.pixel(2, 2), f.below));
        EXPECT_TRUE(rgbaNear(t.pixel(12, 12), kGreen));
    }
}

TEST_F(CompositionDraw, ACollapsedCompositionDrawsItsLayersWhereItsHostLayerIs) {
    for (const bool withEffect : {false, true}) {
        SCOPED_TRACE(withEffect ? "with an effect" : "inline");
        DrawTestRoot t(16, 16);
        t.solid("red", 8, 8, kRed);
        auto* inner = new RenderComp(&t.root(), 16, 16, 50, "inner");
        t.layer("red", 0, 0, inner);
        t.root().addCompSource(inner, "innerSource", "");
        auto* host = new RenderAVLayer(&t.root());
        host->setFlags(RenderLayer::kFlagCollapse, true);
        t.place(host);
        host->setSourceKey("innerSource", true);
        host->setPositionAt(Vec3(4, 4, 0), 0);
        if (withEffect) host->addEffect(RenderEffect::create(kytest::InvertEffect::kMatchName, host));
        // Only the effect forces a picture of its own, since it works on the inner layers as a
        // whole; without it they are drawn straight into the outer composition.
        EXPECT_EQ(host->needsOffscreen(), withEffect);
        t.renderFrame();
        // The inner 8 by 8 square moves by the host's position to 4 through 11, so (11, 11) is its
        // last covered pixel. With the effect, the empty area around it must stay transparent and
        // not turn white.
        EXPECT_TRUE(rgbaNear(t.pixel(6, 6), withEffect ? kCyan : kRed));
        EXPECT_TRUE(rgbaNear(t.pixel(11, 11), withEffect ? kCyan : kRed));
        EXPECT_TRUE(rgbaNear(t.pixel(2, 2), kClear));
        EXPECT_TRUE(rgbaNear(t.pixel(13, 13), kClear));
    }
}

TEST_F(CompositionDraw, AnEffectThatNeedsRoomEnlargesTheLayerAroundItsPicture) {
    // Large enough to hold the whole enlarged layer, which reaches from 20 to 139.
    DrawTestRoot t(160, 160);
    t.solid("red", 100, 100, kRed);
    RenderAVLayer* layer = t.layer("red", 30, 30);
    layer->addEffect(RenderEffect::create(kytest::PadEffect::kMatchName, layer));
    // The cast is unchecked and relies on the pad effect being the layer's first and only one.
    auto* pad = static_cast<kytest::PadEffect*>(layer->effectAt(0));
    // The second frame starts again from the picture's own size, the shift
    // of the first taken back.
    for (int64_t frame : {0, 1}) {
        SCOPED_TRACE(frame);
        t.renderFrame(frame);
        // A size carried over from the first frame would show here as 120.
        EXPECT_EQ(pad->lastInputSize(), Vec2i(100, 100));
        EXPECT_EQ(layer->width(false), 120);
        EXPECT_EQ(layer->height(false), 120);
        // An assertion, not an expectation, so that a null destination ends the test before the
        // next line dereferences it.
        ASSERT_NE(pad->destination(), nullptr);
        EXPECT_EQ(pad->destination()->width(), 120);
        EXPECT_EQ(layer->bounds().mSize, Vec2i(120, 120));
        // The 20 extra pixels are split evenly, so the picture begins 10 in from the enlarged
        // box's corner, and the matrix below moves the box back by the same 10.
        EXPECT_EQ(layer->bounds().mOrigin, Vec2(10, 10));
        const Mat4& local = layer->localPixelMatrix();
        EXPECT_EQ(Vec3(local[12], local[13], local[14]), Vec3(-10, -10, 0));
        // The picture stays where it was; the margin around it is empty.
        EXPECT_TRUE(rgbaNear(t.pixel(25, 25), kClear));
        // The picture still spans 30 to 129: 31 and 128 lie just inside it, 25 and 132 in the
        // margin.
        EXPECT_TRUE(rgbaNear(t.pixel(31, 31), kRed));
        EXPECT_TRUE(rgbaNear(t.pixel(128, 128), kRed));
        EXPECT_TRUE(rgbaNear(t.pixel(132, 132), kClear));
    }
}

}  // namespace
