// The render graph's GL side without drawing: building touches no GL, and
// the objects that passes, effects and masks make on their first frame have
// the sizes of the preview.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>

#include "Render/Core/TimeUnit.h"
#include "Render/GL/GLFrameBufferManager.h"
#include "Render/GL/GLRenderDestination.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/GL/StencilBuffer.h"
#include "Render/Graph/MaskRender.h"
#include "Render/Graph/RenderAVLayer.h"
#include "Render/Graph/RenderComp.h"
#include "Render/Graph/RenderEffect.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Media/AVSource.h"
#include "tests/support/FailingGLTable.h"
#include "tests/support/GLCallCounter.h"
#include "tests/support/GLTestEnvironment.h"
#include "tests/support/GraphTestTemplate.h"

using namespace KYVideoEngine::Core;
using kytest::GLCallCounter;

namespace {

// Layer "a" gathers what a copy has to carry along: a parent, a matte, a blend mode, an effect, a
// layer style and a closed mask of three lines. The layers name the sources "solid" and "inner",
// which the test registers before loading this text.
const char* kComposition = R"({"fps": 25, "duration": 50, "size": [640, 360], "layers": [
    {"type": 4, "uuid": "cam", "focal": 900, "transform": {"p": [320, 180, -800]}},
    {"type": 1024, "uuid": "null", "range": [0, 50]},
    {"type": 65537, "uuid": "a", "source": "solid", "parent": "null", "range": [0, 50], "matte": 1, "blend": 4,
     "effects": [{"name": "TEST_Grow"}], "layerStyles": [{"name": "TEST_Early/enabled"}],
     "mask": [[{"lines": [[[0, 0], [10, 0]], [[10, 0], [10, 10]], [[10, 10], [0, 0]]]}]]},
    {"type": 1, "uuid": "b", "source": "inner", "range": [0, 50], "remap": 0.5},
    {"type": 513, "uuid": "adj", "range": [0, 50], "effects": [{"name": "TEST_Grow"}]}]})";

// An effect that belongs to the root, sized by itself.
class RootEffect : public RenderEffect {
public:
    explicit RootEffect(RenderManager* root) : RenderEffect(root, true) {}
    std::string matchName() const override { return "TEST_Root"; }
};

class GraphGLTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp keeps the test body from running, so the tests themselves need not check
        // for a context.
        if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
    }
};

TEST_F(GraphGLTest, BuildingCopyingAndDestroyingAGraphMakesNoGLCall) {
    kytest::FailingGLTable table;
    // The table really refuses: a call is recorded, nothing else happens.
    openGLSuite()->glFlush();
    // This probe is the baseline for the last check, where the count must still be 1. It also
    // guarantees that calls() has an element for the back() in that failure message.
    ASSERT_EQ(table.calls().size(), 1u);
    {
        // The template lives in an inner scope so that tearing down the whole graph also happens
        // before the calls are counted again.
        kytest::GraphTestTemplate::Options options;
        options.previewScale = 50;
        kytest::GraphTestTemplate tpl(options);
        RenderManager& root = tpl.root();
        root.addSolidSource(Color(1, 0, 0, 1), 64, 64, "solid", "");
        // Order matters: the inner composition uses "solid", and kComposition uses "inner", so
        // each source is registered before the text that names it is loaded.
        RenderComp* inner =
            tpl.loadComp(R"({"duration": 10, "layers": [{"type": 1, "source": "solid"}]})", "in");
        root.addCompSource(inner, "inner", "");
        RenderComp* comp = tpl.loadComp(kComposition);
        RenderComp::KeyMap keys;
        // cloneComp returns a key that findComp turns into the composition. Both overloads are
        // run, with and without a map for the caller.
        RenderComp* clone = root.findComp(root.cloneComp(comp, keys));
        RenderComp* copy = root.findComp(root.cloneComp(comp));
        ASSERT_NE(clone, nullptr);
        ASSERT_NE(copy, nullptr);
        for (RenderComp* c : {comp, clone, copy}) {
            c->setCurrentTime(TimeUnit(0.2, 25.0));
            // The cast is unchecked, so the layer "a" in kComposition must remain an AV layer.
            auto* a = static_cast<RenderAVLayer*>(c->findLayer("a"));
            Vec2 corners[4];
            a->corners(corners[0], corners[1], corners[2], corners[3], true);
            Vec2 range;
            a->depthRange(range, TimeUnit(0.2, 25.0), true);
            FrameRequestMap requests;
            c->collectSourceFrames(TimeUnit(0.2, 25.0), requests);
            c->findLayer("cam")->update(TimeUnit(0.2, 25.0));
            // For the two copies this also shows that the mask was cloned with its layer.
            EXPECT_NE(a->mask(), nullptr);
        }
        // One copy is removed by name while the root is alive; the others go down with the
        // template. Both ways of destruction are thus covered.
        root.removeComp(copy->name(), true);
    }
    EXPECT_EQ(table.calls().size(), 1u) << table.calls().back();
}

TEST_F(GraphGLTest, APassOfTheOwnersSizeMakesItsDestinationAtThePreviewSize) {
    kytest::GraphTestTemplate::Options options;
    options.previewScale = 50;
    kytest::GraphTestTemplate tpl(options);
    RenderManager& root = tpl.root();
    // A width and height of 0 mean the owner's size. The root is 1920 by 1080, so at a preview
    // scale of 50 the scaled size is 960 by 540; the flag of width() and height() picks the scaled
    // or the full value.
    RenderPass pass(&root, true, 0, 0);
    EXPECT_EQ(pass.width(true), 960);
    EXPECT_EQ(pass.height(true), 540);
    EXPECT_EQ(pass.width(false), 1920);
    EXPECT_EQ(pass.height(false), 1080);
    pass.render(GLTexture(), TimeUnit());
    ASSERT_NE(pass.destination(), nullptr);
    EXPECT_EQ(pass.destination()->width(), 960);
    EXPECT_EQ(pass.destination()->height(), 540);
    // The pass must pop whatever it pushed while rendering. A frame buffer left on the stack would
    // become the target of later drawing.
    EXPECT_EQ(root.frameBufferManager()->depth(), 0u);
    // A new size reaches the destination only through release.
    pass.setWidth(300);
    // width() reports the new size at once, 300 at 50 percent being 150, while the existing
    // destination keeps its 960. The height was not set and goes on following the owner at 540.
    EXPECT_EQ(pass.width(true), 150);
    pass.render(GLTexture(), TimeUnit());
    EXPECT_EQ(pass.destination()->width(), 960);
    pass.release();
    pass.render(GLTexture(), TimeUnit());
    EXPECT_EQ(pass.destination()->width(), 150);
    EXPECT_EQ(pass.destination()->height(), 540);
}

TEST_F(GraphGLTest, AnEffectsOutputFollowsTheContentBoxAtThePreviewScale) {
    kytest::GraphTestTemplate::Options options;
    options.previewScale = 50;
    kytest::GraphTestTemplate tpl(options);
    RenderComp* comp = tpl.loadComp(R"({"layers": [{"type": 1, "effects": [{"name": "TEST_Grow"}]}]})");
    RenderLayer* layer = comp->layers().front();
    RenderEffect* effect = layer->effectAt(0);
    // Created before the first render, so the counts below start from zero framebuffers for this
    // effect.
    GLCallCounter counter;
    // The effect takes its output size from the layer's bounds, so they are set before rendering:
    // 300 by 200 at a scale of 50 gives 150 by 100.
    layer->bounds().init(Vec2i(300, 200));
    effect->render(GLTexture(), TimeUnit());
    GLRenderDestination* first = effect->destination();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->width(), 150);
    EXPECT_EQ(first->height(), 100);
    // With an unchanged box the same destination is used again and no second framebuffer is made.
    effect->render(GLTexture(), TimeUnit());
    EXPECT_EQ(effect->destination(), first);
    EXPECT_EQ(counter.created(GLCallCounter::Framebuffer), 1u);
    // Unlike the pass with a new width, the effect replaces its destination on the next render
    // without a release. Width 320 gives 160; two framebuffers have been created by then, but only
    // one is alive, so the old one was freed.
    layer->bounds().mSize = Vec2i(320, 200);
    effect->render(GLTexture(), TimeUnit());
    EXPECT_EQ(effect->destination()->width(), 160);
    EXPECT_EQ(counter.created(GLCallCounter::Framebuffer), 2u);
    EXPECT_EQ(counter.live(GLCallCounter::Framebuffer), 1u);
    // Releasing the layer reaches its effects too: the destination pointer is cleared and its
    // framebuffer deleted.
    layer->release();
    EXPECT_EQ(effect->destination(), nullptr);
    EXPECT_EQ(counter.live(GLCallCounter::Framebuffer), 0u);

    // An effect of the root with its own size follows the root until set.
    RootEffect own(&tpl.root());
    EXPECT_TRUE(own.hasOwnSize());
    own.render(GLTexture(), TimeUnit());
    ASSERT_NE(own.destination(), nullptr);
    EXPECT_EQ(own.destination()->width(), 960);
    EXPECT_EQ(own.destination()->height(), 540);
}

TEST_F(GraphGLTest, AMaskTakesAStencilOfTheScaledSizeUnlessOneIsLent) {
    kytest::GraphTestTemplate::Options options;
    options.previewScale = 50;
    kytest::GraphTestTemplate tpl(options);
    tpl.root().addSolidSource(Color(1, 1, 1, 1), 200, 100, "solid", "");
    RenderComp* comp = tpl.loadComp(R"({"layers": [{"type": 1, "source": "solid",
        "mask": [[{"lines": [[[0, 0], [10, 0]], [[10, 0], [10, 10]], [[10, 10], [0, 0]]]}]]}]})");
    MaskRender* mask = static_cast<RenderAVLayer*>(comp->layers()[0])->mask();
    ASSERT_NE(mask, nullptr);
    GLCallCounter counter;
    // The stencil is made by the first update, not on loading. Its size is that of the 200 by 100
    // solid at half scale, 100 by 50.
    mask->update(TimeUnit());
    ASSERT_NE(mask->stencilBuffer(), nullptr);
    EXPECT_EQ(mask->stencilBuffer()->width(), 100);
    EXPECT_EQ(mask->stencilBuffer()->height(), 50);
    StencilBuffer* own = mask->stencilBuffer();
    // A second update at the same size keeps the buffer instead of allocating one per frame.
    mask->update(TimeUnit());
    EXPECT_EQ(mask->stencilBuffer(), own);
    mask->release();
    EXPECT_EQ(mask->stencilBuffer(), nullptr);
    EXPECT_EQ(counter.live(GLCallCounter::Renderbuffer), 0u);
    // With a lent stencil the mask makes no buffer of its own: the pointer stays null, and the
    // creation count stays at the 1 from the first update.
    mask->setExternalStencil(static_cast<int>(4));
    mask->update(TimeUnit());
    EXPECT_EQ(mask->stencilBuffer(), nullptr);
    EXPECT_EQ(counter.created(GLCallCounter::Renderbuffer), 1u);
}

}  // namespace
