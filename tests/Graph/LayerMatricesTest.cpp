/*
 * Checks the matrices that carry a layer's points into its composition, in pixel space (origin at
 * the top left, y down) and in GL space (origin at the centre, y up). A layer's own placement is
 * combined with that of its parent or, failing that, of the layer it is linked to. The tests build
 * small hierarchies from JSON and send known points through the matrices, because a point that
 * lands in the wrong place says more than sixteen numbers. They also cover loops in the hierarchy,
 * the preview scale and the camera.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Render/Graph/RenderCameraLayer.h"
#include "Render/Graph/RenderComp.h"
#include "Render/Graph/RenderLayer.h"
#include "Render/Graph/RenderManager.h"
#include "tests/support/GraphTestTemplate.h"
#include "tests/support/LogCapture.h"
#include "tests/support/MathPrinters.h"

using namespace KYVideoEngine::Core;

namespace {

void expectNear(const Vec3& a, const Vec3& b) {
    EXPECT_NEAR(a.x(), b.x(), 1e-3f);
    EXPECT_NEAR(a.y(), b.y(), 1e-3f);
    EXPECT_NEAR(a.z(), b.z(), 1e-3f);
}

// False as soon as one entry is infinite or NaN. The x value tested beside it depends on only part
// of the matrix, so the whole matrix is looked at here.
bool finite(const Mat4& m) {
    for (int i = 0; i < 16; ++i) {
        if (!std::isfinite(m[i])) return false;
    }
    return true;
}

class LayerMatricesTest : public ::testing::Test {
protected:
    // Links find a composition by name, so a test that needs two of them must give the second a
    // name of its own.
    RenderComp* comp(const std::string& layers, const std::string& name = "comp") {
        return tpl.loadComp(R"({"size": [1920, 1080], "duration": 100, "layers": [)" + layers + "]}", name);
    }

    kytest::GraphTestTemplate tpl;
};

TEST_F(LayerMatricesTest, AChildUnderAParentMapsToThePixelAndGLPositions) {
    RenderComp* c = comp(R"(
        {"type": 1024, "uuid": "parent", "range": [0, 100], "transform": {"p": [20, 0], "a": [0, 0]}},
        {"type": 1024, "uuid": "child", "parent": "parent", "range": [0, 100],
         "transform": {"a": [10, 10], "s": [2, 2], "p": [100, 50]}},
        {"type": 1024, "uuid": "centred", "range": [0, 100], "transform": {"a": [50, 50], "p": [960, 540]}})");
    RenderLayer* child = c->findLayer("child");
    RenderLayer* parent = c->findLayer("parent");
    ASSERT_EQ(child->parentLayer(), parent);
    // The parent's base matrix (its anchor offset) moves the parent's own
    // content, not its children.
    parent->transform().setAnchorOffset(Vec3(3, 4, 0));
    // The parent sits at (20, 0), and its anchor offset is subtracted: 20 - 3 = 17 and 0 - 4 = -4.
    expectNear(parent->pixelWorldMatrix(false).transformPoint(Vec3(0, 0, 0)), Vec3(17, -4, 0));
    // The point is the child's anchor, so its scale of 2 has no effect. It lands on the child's
    // position (100, 50), and the parent adds 20 in x. With the parent's offset in the chain the
    // result would be (117, 46).
    expectNear(child->layerPointToComp(Vec3(10, 10, 0), RenderLayer::kPixelSpace, 0), Vec3(120, 50, 0));
    expectNear(child->pixelWorldMatrix(false).transformPoint(Vec3(10, 10, 0)), Vec3(120, 50, 0));

    RenderLayer* centred = c->findLayer("centred");
    expectNear(centred->layerPointToComp(Vec3(50, 50, 0), RenderLayer::kPixelSpace, 0), Vec3(960, 540, 0));
    // The same point in GL terms: pixel (50, 50) of a 1920 by 1080 picture is 50 - 960 = -910 and
    // 540 - 50 = 490. It maps to pixel (960, 540), which is the GL origin.
    expectNear(centred->layerPointToComp(Vec3(-910, 490, 0), RenderLayer::kGLSpace, 0), Vec3(0, 0, 0));
    // The way back must undo the first mapping: the position gives the anchor again.
    expectNear(centred->compPointToLayer(Vec3(960, 540, 0), RenderLayer::kPixelSpace, 0), Vec3(50, 50, 0));
    // Any other space leaves the point alone.
    expectNear(centred->layerPointToComp(Vec3(1, 2, 3), 7, 0), Vec3(1, 2, 3));
}

TEST_F(LayerMatricesTest, ParentTakesPrecedenceOverTheLinkAndLinkedOpacityMultiplies) {
    RenderComp* linked = comp(R"({"type": 1024, "uuid": "target", "range": [0, 100],
                                  "transform": {"p": [500, 0], "t": 0.5}})",
                              "linked");
    RenderComp* c = comp(R"(
        {"type": 1024, "uuid": "parent", "range": [0, 100], "transform": {"p": [0, 300], "t": 0}},
        {"type": 1024, "uuid": "both", "parent": "parent", "range": [0, 100], "transform": {"t": 0.5}},
        {"type": 1024, "uuid": "link", "range": [0, 100], "transform": {"t": 0.5}})");
    RenderLayer* both = c->findLayer("both");
    RenderLayer* link = c->findLayer("link");
    // This layer has a parent as well as a link, and they pull in different directions, down by
    // 300 and right by 500, so the result shows which of them was used.
    both->setLink("linked", "target");
    link->setLink("linked", "target");
    ASSERT_EQ(link->linkedLayer(), linked->findLayer("target"));

    expectNear(both->pixelWorldTransform(false).transformPoint(Vec3(0, 0, 0)), Vec3(0, 300, 0));
    expectNear(link->pixelWorldTransform(false).transformPoint(Vec3(0, 0, 0)), Vec3(500, 0, 0));
    // The matrices at a given frame follow the parent only.
    expectNear(link->pixelWorldTransformAt(0, false).transformPoint(Vec3(0, 0, 0)), Vec3(0, 0, 0));
    // Own times linked opacity; the parent's 0 does not enter.
    EXPECT_FLOAT_EQ(link->opacityAt(0), 0.25f);
    // The parent wins for the position, but the link still counts for the opacity: 0.5 * 0.5 =
    // 0.25.
    EXPECT_FLOAT_EQ(both->opacity(), 0.25f);
}

TEST_F(LayerMatricesTest, A2DLayerSeesA3DParentFlattened) {
    RenderComp* c = comp(R"(
        {"type": 66560, "uuid": "parent", "range": [0, 100], "transform": {"r": [0, 60, 0], "p": [0, 0, 200]}},
        {"type": 1024, "uuid": "flat", "parent": "parent", "range": [0, 100]},
        {"type": 66560, "uuid": "deep", "parent": "parent", "range": [0, 100]})");
    const Vec3 point(100, 0, 0);
    const Vec3 flat = c->findLayer("flat")->pixelWorldTransformAt(0, false).transformPoint(point);
    const Vec3 deep = c->findLayer("deep")->pixelWorldTransformAt(0, false).transformPoint(point);
    // The flat child sees neither the parent's turn nor its depth of 200, so the point stays where
    // it was.
    expectNear(flat, Vec3(100, 0, 0));
    // The deep child follows the full turn of 60 degrees about y: x becomes 100 * cos 60 = 50, and
    // z becomes 200 - 100 * sin 60 = 113.4.
    EXPECT_NEAR(deep.x(), 50.0f, 1e-2f);
    EXPECT_NEAR(deep.z(), 200.0f - 86.6025f, 1e-2f);
}

TEST_F(LayerMatricesTest, ParentAndLinkCyclesEndWithAFiniteMatrixAndOneLogLine) {
    kytest::LogCapture log;
    RenderComp* c = comp(R"(
        {"type": 1024, "uuid": "self", "parent": "self", "range": [0, 100], "transform": {"p": [1, 0]}},
        {"type": 1024, "uuid": "a", "parent": "b", "range": [0, 100], "transform": {"p": [1, 0]}},
        {"type": 1024, "uuid": "b", "parent": "a", "range": [0, 100], "transform": {"p": [1, 0]}},
        {"type": 1024, "uuid": "l", "range": [0, 100], "transform": {"p": [1, 0]}})");
    RenderLayer* l = c->findLayer("l");
    // The layer is linked to itself through the name of its own composition, so the loop runs over
    // the link and not over a parent.
    l->setLink(c->name(), "l");
    struct Case {
        RenderLayer* layer;
        // Each layer in a loop counts once, and each moves by 1 in x: a layer that is its own
        // parent gives 1, and the pair a and b gives 2.
        float x;
    } cases[] = {{c->findLayer("self"), 1}, {c->findLayer("a"), 2}, {l, 1}};
    for (const Case& test : cases) {
        // Lines from loading or from the case before would spoil the count.
        log.clear();
        // The rounds stand for repeated frames. Several matrices are asked for in each, and the
        // loop may be logged just once in the whole case.
        for (int i = 0; i < 3; ++i) {
            const Mat4 m = test.layer->worldMatrix(false);
            EXPECT_TRUE(finite(m));
            EXPECT_TRUE(finite(test.layer->glWorldTransform2D(true)));
            EXPECT_NEAR(test.layer->pixelWorldMatrix(false).transformPoint(Vec3(0, 0, 0)).x(), test.x, 1e-4f);
        }
        EXPECT_EQ(log.count("loops back"), 1u) << test.layer->uuid();
    }
}

TEST_F(LayerMatricesTest, OuterMatricesScaleForThePreview) {
    kytest::GraphTestTemplate::Options options;
    options.previewScale = 50;
    // The scale is an option of the template, so the test needs a second one; the fixture's own
    // template was made without it.
    kytest::GraphTestTemplate half(options);
    RenderComp* c = half.loadComp(R"({"size": [1920, 1080], "duration": 10, "layers": [
        {"type": 1024, "uuid": "x", "range": [0, 10], "transform": {"p": [100, 200]}}]})");
    RenderLayer* layer = c->findLayer("x");
    // At 50 percent the position (100, 200) becomes (50, 100), and without the flag it stays in
    // full size. In GL terms the half picture is 960 by 540 with its top left at (-480, 270), so
    // the same move ends at (-430, 170).
    expectNear(layer->pixelWorldMatrixAt(0, true).transformPoint(Vec3(0, 0, 0)), Vec3(50, 100, 0));
    expectNear(layer->pixelWorldMatrixAt(0, false).transformPoint(Vec3(0, 0, 0)), Vec3(100, 200, 0));
    // The GL form lands at the same place of the half-size picture.
    expectNear(layer->worldMatrixAt(0, true).transformPoint(Vec3(-480, 270, 0)), Vec3(-430, 170, 0));
}

TEST_F(LayerMatricesTest, ACameraLooksThroughItsPixelPlacement) {
    // The position is the middle of the picture, 960 by 540, with a z of -1000, so the GL result
    // has x and y at 0 and shows the change of sign in z alone.
    RenderComp* c =
        comp(R"({"type": 4, "uuid": "cam", "range": [0, 100], "transform": {"p": [960, 540, -1000]}})");
    ASSERT_EQ(c->cameras().size(), 1u);
    RenderLayer* camera = c->cameras().front();
    ASSERT_TRUE(camera->isCamera());
    // Its GL world matrix places it in GL space: over the centre of the
    // picture, 1000 in front of it (pixel z is turned).
    expectNear(camera->glWorldTransform(true).transformPoint(Vec3(0, 0, 0)), Vec3(0, 0, 1000));
    // The y axis still points up after the change of space, so the camera does not see the picture
    // upside down.
    expectNear(camera->glWorldTransform(true).transformDirection(Vec3(0, 1, 0)), Vec3(0, 1, 0));
}

}  // namespace
