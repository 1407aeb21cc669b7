/*
 * Tests how a mask turns path JSON into a list of shapes and picks one of them for a composition
 * frame. The fixture builds a template with a 100 by 100 solid layer, and the tests put a
 * MaskRender on that layer and fill it through load or setPaths. Path data comes either from a
 * file that writeData has stored before or from an inline array. shapeAt joins the two halves: it
 * moves the mask to a frame with update and then searches paths() for the shape in use.
 */
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "Render/Core/Rect.h"
#include "Render/Graph/MaskRender.h"
#include "Render/Graph/RenderAVLayer.h"
#include "Render/Graph/RenderComp.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Shape/DrawableShape.h"
#include "Render/Shape/Shape.h"
#include "tests/support/GraphTestTemplate.h"

using namespace KYVideoEngine::Core;

namespace {

// A shape JSON: one closed square contour of the given side at (x, 0).
std::string square(int x, int side) {
    // For x = 20 and side = 10 the corners are a (20, 0), b (30, 0), c (30, 10) and d (20, 10);
    // the lines a-b, b-c, c-d and d-a close the contour.
    const std::string a = "[" + std::to_string(x) + ", 0]", b = "[" + std::to_string(x + side) + ", 0]",
                      c = "[" + std::to_string(x + side) + ", " + std::to_string(side) + "]",
                      d = "[" + std::to_string(x) + ", " + std::to_string(side) + "]";
    return R"([{"lines": [[)" + a + "," + b + "], [" + b + "," + c + "], [" + c + "," + d + "], [" + d + "," +
           a + "]]}]";
}

// A parse error is recorded with the offending text but doesn't stop the test, so the document is
// returned either way.
rapidjson::Document json(const std::string& text) {
    rapidjson::Document d;
    d.Parse(text.c_str());
    EXPECT_FALSE(d.HasParseError()) << text;
    return d;
}

class MaskRenderTest : public ::testing::Test {
protected:
    // The scale has to reach tpl while it is being constructed, so it arrives as a constructor
    // argument and a derived fixture can change it. options() is static because it runs before the
    // members exist.
    explicit MaskRenderTest(int previewScale = 100) : tpl(options(previewScale)) {
        tpl.root().addSolidSource(Color(1, 1, 1, 1), 100, 100, "solid", "");
        // The cast is unchecked; it holds because a layer of type 1 is created as a RenderAVLayer.
        layer = static_cast<RenderAVLayer*>(
            tpl.loadComp(R"({"layers": [{"type": 1, "source": "solid"}]})")->layers().front());
    }
    static kytest::GraphTestTemplate::Options options(int previewScale) {
        kytest::GraphTestTemplate::Options o;
        o.previewScale = previewScale;
        return o;
    }
    // The shape the mask picks for a composition frame, as an index into
    // its paths (-1 for none).
    int shapeAt(MaskRender& mask, int64_t frame) {
        // An int64_t first argument is a frame number; a double would be read as seconds.
        mask.update(TimeUnit(frame, 25.0));
        const std::vector<Shape*>& paths = mask.paths();
        for (size_t i = 0; i < paths.size(); ++i) {
            // Compares pointers, not geometry, so two equal squares still count as different
            // shapes.
            if (mask.shape()->shape() == paths[i]) return static_cast<int>(i);
        }
        return -1;
    }

    kytest::GraphTestTemplate tpl;
    RenderAVLayer* layer = nullptr;
};

TEST_F(MaskRenderTest, ShapesAreIndexedByCompositionFrameFromTheFirstFrame) {
    tpl.writeData("three.json", R"({"index": 10, "data": [)" + square(0, 10) + "," + square(20, 10) + "," +
                                    square(40, 10) + "]}");
    MaskRender mask(layer);
    // A lent stencil means no own one: nothing is taken from GL here.
    mask.setExternalStencil(3);
    mask.load(json(R"("three.json")"), &tpl.config());
    ASSERT_EQ(mask.paths().size(), 3u);
    EXPECT_EQ(mask.firstFrame(), 10);
    // The index is the frame minus the first frame 10, held within 0 to 2: frame 9 gives -1 and so
    // 0, frame 11 gives 1, frame 500 gives 490 and so 2.
    const int expected[][2] = {{0, 0}, {9, 0}, {10, 0}, {11, 1}, {12, 2}, {13, 2}, {500, 2}};
    for (const auto& c : expected) EXPECT_EQ(shapeAt(mask, c[0]), c[1]) << c[0];
    EXPECT_EQ(mask.stencilBuffer(), nullptr);
    // The width is that of the 100 pixel layer, not of the 10 pixel square.
    EXPECT_EQ(mask.shape()->width(false), 100);
}

TEST_F(MaskRenderTest, LoadsAppendAndOnlyAnArrayResetsTheFirstFrame) {
    tpl.writeData("indexed.json", R"({"index": 5, "data": [)" + square(0, 4) + "]}");
    tpl.writeData("plain.json", R"({"data": [)" + square(0, 4) + "," + square(8, 4) + "]}");
    tpl.writeData("notObject.json", "[1, 2]");
    MaskRender mask(layer);
    mask.load(json(R"("indexed.json")"), &tpl.config());
    // This file has no "index", so the 5 of the first file stays, and its two shapes join the one
    // already there.
    mask.load(json(R"("plain.json")"), &tpl.config());
    EXPECT_EQ(mask.firstFrame(), 5);
    EXPECT_EQ(mask.paths().size(), 3u);
    // A file whose root is an array, a missing file and a plain number add nothing and leave the
    // three paths alone.
    mask.load(json(R"("notObject.json")"), &tpl.config());
    mask.load(json(R"("missing.json")"), &tpl.config());
    mask.load(json("17"), &tpl.config());
    EXPECT_EQ(mask.paths().size(), 3u);
    mask.load(json("[" + square(0, 2) + "]"), &tpl.config());
    EXPECT_EQ(mask.firstFrame(), 0);
    EXPECT_EQ(mask.paths().size(), 4u);
    // Without paths the drawable shape draws nothing.
    mask.setPaths({}, false);
    EXPECT_EQ(shapeAt(mask, 0), -1);
    EXPECT_EQ(mask.shape()->shape(), nullptr);
}

TEST_F(MaskRenderTest, SetPathsClonesOrAdoptsAndCopiesStartFresh) {
    Shape kept;
    kept.rect(0, 0, 5, 5);
    MaskRender mask(layer);
    mask.setExternalStencil(1);
    mask.setInverted(true);
    // With false the mask stores clones, which a shape on the stack such as kept requires. With
    // true the pointer itself goes into the list, and the test doesn't delete it afterwards.
    mask.setPaths({&kept}, false);
    ASSERT_EQ(mask.paths().size(), 1u);
    EXPECT_NE(mask.paths()[0], &kept);
    Shape* adopted = Shape::create();
    mask.setPaths({adopted}, true);
    EXPECT_EQ(mask.paths()[0], adopted);
    EXPECT_EQ(kept.paths().size(), 1u);

    // The copy takes over the disabled state but neither the inversion nor the lent stencil, and
    // it clones the adopted shape instead of sharing it.
    mask.setEnabled(false);
    MaskRender copy(mask);
    EXPECT_FALSE(copy.isEnabled());
    EXPECT_FALSE(copy.isInverted());
    EXPECT_EQ(copy.lentStencil(), -1);
    ASSERT_EQ(copy.paths().size(), 1u);
    EXPECT_NE(copy.paths()[0], adopted);
}

class HalfScaleMaskTest : public MaskRenderTest {
protected:
    HalfScaleMaskTest() : MaskRenderTest(50) {}
};

TEST_F(HalfScaleMaskTest, LoadedShapesAreScaledForThePreview) {
    MaskRender mask(layer);
    // The preview scale is 50 percent, so a side of 40 becomes 40 * 50 / 100 = 20.
    mask.load(json("[" + square(0, 40) + "]"), &tpl.config());
    ASSERT_EQ(mask.paths().size(), 1u);
    const Rect bounds = mask.paths()[0]->bounds();
    EXPECT_FLOAT_EQ(bounds.width(), 20.0f);
    EXPECT_FLOAT_EQ(bounds.height(), 20.0f);

    // The scale belongs to the template, so the unscaled case needs a second template with a layer
    // and a config of its own.
    kytest::GraphTestTemplate full;
    full.root().addSolidSource(Color(1, 1, 1, 1), 100, 100, "solid", "");
    auto* fullLayer = static_cast<RenderAVLayer*>(
        full.loadComp(R"({"layers": [{"type": 1, "source": "solid"}]})")->layers()[0]);
    MaskRender unscaled(fullLayer);
    unscaled.load(json("[" + square(0, 40) + "]"), &full.config());
    EXPECT_FLOAT_EQ(unscaled.paths()[0]->bounds().width(), 40.0f);
}

}  // namespace
