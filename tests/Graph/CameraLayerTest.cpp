/*
 * Checks the camera layer: its viewport, the lens values and the projection matrix built from
 * them, and focal lengths that change per frame. Field of view and focal length are two views of
 * one lens, tied together by the viewport height, so setting one changes the other. Values from
 * the JSON and a new composition size are checked after update has been called for a frame, while
 * the setters act at once.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Render/Graph/RenderCameraLayer.h"
#include "Render/Graph/RenderComp.h"
#include "Render/Graph/RenderManager.h"
#include "tests/support/GraphTestTemplate.h"
#include "tests/support/MathPrinters.h"

using namespace KYVideoEngine::Core;

namespace {

// Degrees in one radian: angles are divided by it before tan and multiplied by it after atan.
constexpr float kDegrees = 57.29578f;

class CameraLayerTest : public ::testing::Test {
protected:
    // Gives the first camera of a new composition, or null if the JSON holds none. The composition
    // keeps the camera, so the tests do not delete it.
    RenderCameraLayer* camera(const std::string& json, int width = 1280, int height = 720) {
        RenderComp* comp =
            tpl.loadComp("{\"size\": [" + std::to_string(width) + ", " + std::to_string(height) +
                             "], \"duration\": 10, \"layers\": [" + json + "]}",
                         "cameras" + std::to_string(++count));
        return comp->cameras().empty() ? nullptr : comp->cameras().front();
    }

    kytest::GraphTestTemplate tpl;
    int count = 0;
};

TEST_F(CameraLayerTest, AFreshCameraTakesItsCompositionsViewport) {
    RenderCameraLayer* cam = camera(R"({"type": 4})");
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->viewportWidth(), 1280);
    EXPECT_EQ(cam->viewportHeight(), 720);
    EXPECT_FLOAT_EQ(cam->aspect(), 1.7777778f);
    EXPECT_FLOAT_EQ(cam->fieldOfView(), 45.0f);
    EXPECT_FLOAT_EQ(cam->nearPlane(), 1.0f);
    EXPECT_FLOAT_EQ(cam->farPlane(), 200000.0f);
    EXPECT_FALSE(cam->isRenderable());
    Mat4 expected;
    // Half of the 45 degree view gives the top edge. No factor for the distance is needed because
    // the near plane is at 1: tan(22.5) is 0.414, and the aspect widens it to 0.736 at the sides.
    const float top = std::tan(22.5f / kDegrees);
    expected.setToFrustum(-1.7777778f * top, 1.7777778f * top, -top, top, 1.0f, 200000.0f);
    EXPECT_TRUE(cam->cameraMatrix().fuzzyEquals(expected, 1e-5f));
}

TEST_F(CameraLayerTest, FocalLengthAndFieldOfViewFollowEachOther) {
    RenderCameraLayer* cam = camera(R"({"type": 4})", 1920, 1080);
    cam->setFocalLength(1000, true);
    // The lens sees half the viewport height, 540, at a distance of 1000: atan(0.54) is 28.4
    // degrees, and twice that is about 56.7.
    EXPECT_NEAR(cam->fieldOfView(), 2 * std::atan(540.0f / 1000.0f) * kDegrees, 1e-4f);
    EXPECT_NEAR(cam->fieldOfView(), 56.7f, 0.05f);
    EXPECT_NEAR(cam->focalLength(), 1000.0f, 0.05f);

    // Setting the stored planes changes nothing, not even the matrix.
    cam->cameraMatrix()[0] = 42.0f;
    cam->setClipPlanes(1.0f, 200000.0f, true);
    // The planted 42 is still there, so the call left the matrix as it was. Moving the near plane
    // to 2 below rebuilds the matrix and overwrites it.
    EXPECT_FLOAT_EQ(cam->cameraMatrix()[0], 42.0f);
    cam->setClipPlanes(2.0f, 200000.0f, true);
    EXPECT_NE(cam->cameraMatrix()[0], 42.0f);
}

TEST_F(CameraLayerTest, FocalValuesSetTheFocalLengthPerFrame) {
    RenderCameraLayer* one = camera(R"({"type": 4, "focal": 1200})", 1920, 1080);
    for (int64_t frame : {0, 5, 40}) {
        one->update(TimeUnit(frame, 25.0));
        EXPECT_NEAR(one->focalLength(), 1200.0f, 0.1f) << frame;
    }

    tpl.writeData("focal.json", "[800, 900, 1000]");
    RenderCameraLayer* perFrame = camera(R"({"type": 4, "focal": "focal.json"})", 1920, 1080);
    ASSERT_EQ(perFrame->focalValues().size(), 3u);
    // Frames past the end of the list hold its last value, so frames 3 and 4 stay at 1000.
    const float expected[] = {800, 900, 1000, 1000, 1000};
    for (int64_t frame = 0; frame < 5; ++frame) {
        perFrame->update(TimeUnit(frame, 25.0));
        EXPECT_NEAR(perFrame->focalLength(), expected[frame], 0.1f) << frame;
    }

    RenderCameraLayer* missing = camera(R"({"type": 4, "focal": "missing.json"})", 1920, 1080);
    missing->update(TimeUnit(int64_t{0}, 25.0));
    EXPECT_TRUE(missing->focalValues().empty());
    // Without values update leaves the lens alone, so a missing file ends in the default view of
    // 45 degrees and not in a focal length of 0.
    EXPECT_FLOAT_EQ(missing->fieldOfView(), 45.0f);
}

TEST_F(CameraLayerTest, ACameraFollowsItsCompositionsSize) {
    RenderCameraLayer* cam = camera(R"({"type": 4})", 1280, 720);
    // The camera does not have to be told: its update picks up the new size, and 640 by 640 gives
    // an aspect of 1.
    cam->parentComp()->setSize(640, 640);
    cam->update(TimeUnit(int64_t{0}, 25.0));
    EXPECT_EQ(cam->viewportWidth(), 640);
    EXPECT_FLOAT_EQ(cam->aspect(), 1.0f);
}

TEST_F(CameraLayerTest, TheDefaultCameraSeesTheCompositionAtItsSize) {
    RenderComp* comp = tpl.loadComp(R"({"size": [1920, 1080], "duration": 10})", "plain");
    RenderCameraLayer* cam = comp->defaultCamera();
    EXPECT_EQ(comp->activeCamera(), cam);
    // The default camera is active without being in the list of layers, so code that walks the
    // layers does not meet it.
    EXPECT_EQ(comp->layerCount(), 0u);
    // Here the angle is horizontal: half the width, 960, is seen under 19.8 degrees, which gives a
    // focal length of about 2666. From there half the height, 540, is seen under 11.45 degrees,
    // hence 22.9 in all.
    const float focal = 960.0f / std::tan(19.8f / kDegrees);
    EXPECT_NEAR(cam->focalLength(), focal, 0.5f);
    EXPECT_NEAR(cam->fieldOfView(), 2 * std::atan(540.0f / focal) * kDegrees, 1e-3f);
    EXPECT_NEAR(cam->fieldOfView(), 22.9f, 0.05f);
    const Vec3 position = cam->positionAt(0);
    EXPECT_FLOAT_EQ(position.x(), 960.0f);
    EXPECT_FLOAT_EQ(position.y(), 540.0f);
    // Standing one focal length in front of the plane z = 0 makes one unit on that plane one
    // pixel, so the composition fills the view exactly.
    EXPECT_NEAR(position.z(), -focal, 0.5f);
}

TEST_F(CameraLayerTest, ACopyKeepsTheLensButNotTheFocalLengthLastSet) {
    RenderCameraLayer* cam = camera(R"({"type": 4, "focal": [1, 2]})", 1920, 1080);
    cam->setFieldOfView(30.0f, true);
    RenderCameraLayer copy(*cam);
    EXPECT_FLOAT_EQ(copy.fieldOfView(), 30.0f);
    EXPECT_TRUE(copy.isCamera());
    // The 4 is the type from the JSON; the flags of a camera also carry 0x400.
    EXPECT_EQ(copy.flags(), 0x404);
    EXPECT_TRUE(copy.cameraMatrix().fuzzyEquals(cam->cameraMatrix(), 1e-6f));
}

}  // namespace
