// The face reshape, the landmark display and the edge choker drawn on
// llvmpipe.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Render/Effects/EdgeChokerEffect.h"
#include "Render/Effects/FaceLandmarkDisplay.h"
#include "Render/Effects/FaceReshapeEffect.h"
#include "tests/support/EffectFixture.h"
#include "tests/support/GLTestEnvironment.h"

using namespace KYVideoEngine::Core;

namespace {

class FaceEffectsDraw : public ::testing::Test {
protected:
    void SetUp() override {
        if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
    }
};

// A face of 68 points spread over the box (x, y, size), its eyes at the
// given centres: points 36 and 39 about the left one, 42 and 45 about the
// right one.
std::vector<float> faceAt(float x, float y, float size, float leftEye, float rightEye, float eyeY) {
    std::vector<float> points(136);
    for (int i = 0; i < 68; ++i) {
        const float a = static_cast<float>(i) * 0.37f;
        points[2 * i] = x + size * (0.5f + 0.45f * std::cos(a) * static_cast<float>(i % 7 + 1) / 7.0f);
        points[2 * i + 1] = y + size * (0.5f + 0.45f * std::sin(a) * static_cast<float>(i % 5 + 1) / 5.0f);
    }
    const auto set = [&points](int i, float px, float py) {
        points[2 * i] = px;
        points[2 * i + 1] = py;
    };
    set(36, leftEye - 5, eyeY);
    set(39, leftEye + 5, eyeY);
    set(42, rightEye - 5, eyeY);
    set(45, rightEye + 5, eyeY);
    return points;
}

// Red grows 4 per pixel to the right, green 1 per pixel down; sampled
// linearly, so a sample's colour tells where it was taken.
kytest::RgbaImage ramp(int width, int height) {
    return kytest::makePicture(width, height, [](int x, int y) {
        return kytest::Rgba{static_cast<uint8_t>(std::min(x * 4, 255)),
                            static_cast<uint8_t>(std::min(y, 255)), 90, 255};
    });
}

TEST_F(FaceEffectsDraw, ReshapeWithoutFacesOrStrengthsLeavesThePicture) {
    kytest::EffectFixture fixture(128, 96);
    FaceReshapeEffect reshape(fixture.addLayer("owner"));
    const kytest::RgbaImage picture = ramp(128, 96);
    EXPECT_TRUE(kytest::picturesNear(fixture.render(reshape, fixture.texture(picture)), picture, 1));
    const std::vector<float> face = faceAt(10, 10, 80, 30, 80, 40);
    reshape.addFace(face.data(), face.size());
    EXPECT_TRUE(kytest::picturesNear(fixture.render(reshape, fixture.texture(picture)), picture, 1));
    EXPECT_TRUE(kytest::picturesNear(fixture.render(reshape, fixture.texture(picture, true)), picture, 1));
}

TEST_F(FaceEffectsDraw, ReshapeEnlargesTheEyesAboutTheirCentres) {
    kytest::EffectFixture fixture(128, 96);
    FaceReshapeEffect reshape(fixture.addLayer("owner"));
    // Eye centres 100 pixels apart; the left eye's circle is centred 5
    // pixels to its right (0.05 of the distance), with radius 33.
    const std::vector<float> face = faceAt(10, 10, 80, 10, 110, 40.5f);
    reshape.addFace(face.data(), face.size());
    reshape.setEyeEnlargeStrength(1.0f);
    const kytest::RgbaImage picture = ramp(128, 96);
    const kytest::RgbaImage out = fixture.render(reshape, fixture.texture(picture, false, true));
    const float cx = 15.0f;
    const float radius = 33.0f;
    const auto redAt = [](float x) { return static_cast<int>(std::lround((x - 0.5f) * 4.0f)); };
    // The pixel at the centre keeps its colour.
    EXPECT_NEAR(kytest::pixelOf(out, 14, 40)[0], redAt(14.5f), 2);
    // At half the radius the sample is taken at 0.91 of the distance.
    const int half = static_cast<int>(cx + radius / 2.0f);
    const float d = static_cast<float>(half) + 0.5f - cx;
    const float w = 1.0f - 0.12f * (1.0f - (d / radius) * (d / radius));
    EXPECT_NEAR(kytest::pixelOf(out, half, 40)[0], redAt(cx + d * w), 2);
    EXPECT_NEAR(w, 0.91f, 0.01f);
    EXPECT_GT(std::abs(kytest::pixelOf(out, half, 40)[0] - redAt(half + 0.5f)), 3);
    // Beyond the radius nothing moves.
    EXPECT_NEAR(kytest::pixelOf(out, 60, 40)[0], redAt(60.5f), 2);
}

TEST_F(FaceEffectsDraw, ReshapeDrawsThreeFacesAndTakesShortOnes) {
    kytest::EffectFixture fixture(128, 96);
    FaceReshapeEffect reshape(fixture.addLayer("owner"));
    const kytest::RgbaImage picture = ramp(128, 96);
    const std::vector<float> far = faceAt(0, 0, 20, 2, 12, 5);
    for (int i = 0; i < 3; ++i) reshape.addFace(far.data(), far.size());
    // The fourth face would enlarge an eye in the middle of the picture.
    const std::vector<float> fourth = faceAt(10, 10, 80, 30, 90, 60);
    reshape.addFace(fourth.data(), fourth.size());
    reshape.setEyeEnlargeStrength(1.0f);
    EXPECT_EQ(reshape.faceCount(), 4u);
    const kytest::RgbaImage out = fixture.render(reshape, fixture.texture(picture));
    for (int x = 30; x < 100; ++x) {
        ASSERT_TRUE(kytest::rgbaNear(kytest::pixelOf(out, x, 60), kytest::pixelOf(picture, x, 60), 1)) << x;
    }

    // A face of 100 floats reads zeros for its missing points.
    reshape.clearFaces();
    reshape.addFace(fourth.data(), 100);
    for (auto strength :
         {&FaceReshapeEffect::setFaceShaveStrength, &FaceReshapeEffect::setMouthAdjustStrength,
          &FaceReshapeEffect::setForeheadEnlargeStrength, &FaceReshapeEffect::setNoseWidthStrength}) {
        (reshape.*strength)(-9.0f);
    }
    EXPECT_EQ(fixture.render(reshape, fixture.texture(picture)).width(), 128);
}

TEST_F(FaceEffectsDraw, LandmarksMarkTheirPointsOnThePicture) {
    kytest::EffectFixture fixture(32, 24);
    FaceLandmarkDisplay display(fixture.addLayer("owner"));
    const kytest::RgbaImage picture = ramp(32, 24);
    EXPECT_TRUE(kytest::picturesNear(fixture.render(display, fixture.texture(picture)), picture, 0));
    const float centre[] = {16.0f, 12.0f};
    display.setLandmarks(centre, 2);
    for (bool bottomUp : {false, true}) {
        const kytest::RgbaImage out = fixture.render(display, fixture.texture(picture, bottomUp));
        EXPECT_TRUE(kytest::rgbaNear(kytest::pixelOf(out, 16, 12), {0, 0, 0, 255})) << bottomUp;
        EXPECT_TRUE(kytest::rgbaNear(kytest::pixelOf(out, 4, 4), kytest::pixelOf(picture, 4, 4))) << bottomUp;
    }
    EXPECT_EQ(display.projectionSize(), Vec2i(32, 24));
    // A point in the top-left quarter lands there.
    const float corner[] = {6.0f, 5.0f};
    display.setLandmarks(corner, 2);
    const kytest::RgbaImage cornered = fixture.render(display, fixture.texture(picture));
    EXPECT_TRUE(kytest::rgbaNear(kytest::pixelOf(cornered, 6, 5), {0, 0, 0, 255}));
    EXPECT_TRUE(kytest::rgbaNear(kytest::pixelOf(cornered, 6, 18), kytest::pixelOf(picture, 6, 18)));
}

TEST_F(FaceEffectsDraw, ChokerTakesTheSmallestAlphaOnItsCircle) {
    kytest::EffectFixture fixture(32, 16);
    EdgeChokerEffect choker(fixture.addLayer("owner"));
    const kytest::RgbaImage halves = kytest::makePicture(32, 16, [](int x, int) {
        return kytest::Rgba{200, 100, 50, static_cast<uint8_t>(x < 16 ? 255 : 128)};
    });
    // Radius 0: an opaque pixel stays opaque, alpha 0.5 becomes 0.25.
    const kytest::RgbaImage squared = fixture.render(choker, fixture.texture(halves));
    EXPECT_TRUE(kytest::rgbaNear(kytest::pixelOf(squared, 4, 8), {200, 100, 50, 255}));
    EXPECT_TRUE(kytest::rgbaNear(kytest::pixelOf(squared, 24, 8), {200, 100, 50, 64}));

    // Radius 3 next to a transparent half: cleared within 3 pixels of it;
    // at the picture's edges the samples read the edge.
    const kytest::RgbaImage cut = kytest::makePicture(32, 16, [](int x, int) {
        return kytest::Rgba{200, 100, 50, static_cast<uint8_t>(x < 16 ? 255 : 0)};
    });
    choker.setWidth(3.0f);
    const kytest::RgbaImage choked = fixture.render(choker, fixture.texture(cut));
    EXPECT_EQ(kytest::pixelOf(choked, 14, 8)[3], 0);
    EXPECT_EQ(kytest::pixelOf(choked, 11, 8)[3], 255);
    for (int y : {0, 8, 15}) EXPECT_EQ(kytest::pixelOf(choked, 0, y)[3], 255) << y;
    EXPECT_EQ(kytest::pixelOf(choked, 8, 0)[3], 255);

    // Margins of 4 pixels on the left and 2 at the top.
    choker.setWidth(0.0f);
    choker.setRect(0, 2, 4, 0);
    const kytest::RgbaImage framed = fixture.render(choker, fixture.texture(halves));
    EXPECT_EQ(kytest::pixelOf(framed, 3, 8)[3], 0);
    EXPECT_EQ(kytest::pixelOf(framed, 8, 1)[3], 0);
    EXPECT_EQ(kytest::pixelOf(framed, 5, 3)[3], 255);
    EXPECT_EQ(kytest::pixelOf(framed, 8, 15)[3], 255);
}

}  // namespace
