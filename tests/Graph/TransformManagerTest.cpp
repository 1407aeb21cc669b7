/*
 * Checks the keyframe track that turns a frame number into anchor, position, scale, rotation,
 * opacity and the matrix made from them. Keyframes come from JSON, from files or from single
 * setters, and are kept by frame number; values between two of them are interpolated. Matrices
 * exist in pixel space, with y down from the top-left corner, and in GL space, with y up from the
 * centre, and the tests convert between the two. The last test applies the preview scale of the
 * render settings to both kinds.
 */
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cmath>
#include <string>

#include "Render/Core/Quaternion.h"
#include "Render/Graph/TransformManager.h"
#include "Render/Media/RenderSettings.h"
#include "tests/support/MathPrinters.h"
#include "tests/support/TempDir.h"

using namespace KYVideoEngine::Core;

namespace {

rapidjson::Document json(const std::string& text) {
    rapidjson::Document d;
    d.Parse(text.c_str());
    // A parse error marks the test as failed but does not stop it; the document is returned all
    // the same.
    EXPECT_FALSE(d.HasParseError()) << text;
    return d;
}

Mat4 translation(float x, float y, float z) {
    Mat4 m;
    m.setToTranslation(x, y, z);
    return m;
}

// Vectors are compared by component, since interpolation and matrix products leave small rounding
// errors.
void expectNear(const Vec3& a, const Vec3& b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x(), b.x(), tolerance);
    EXPECT_NEAR(a.y(), b.y(), tolerance);
    EXPECT_NEAR(a.z(), b.z(), tolerance);
}

TEST(TransformManager, EmptyTrackGivesTheCreationValuesAndTheIdentity) {
    TransformManager track;
    // An offset without keyframes has no effect: the anchor and the matrices below stay at their
    // defaults.
    track.setAnchorOffset(Vec3(5, 5, 0));
    EXPECT_EQ(track.anchorAt(3), Vec3(0, 0, 0));
    EXPECT_EQ(track.scaleAt(3), Vec3(1, 1, 1));
    EXPECT_EQ(track.rotationAt(3), Vec3(0, 0, 0));
    EXPECT_FLOAT_EQ(track.opacityAt(3), 1.0f);
    EXPECT_EQ(track.matrixAt(3, false), Mat4());
    // The base matrix does not enter without keyframes.
    EXPECT_EQ(track.matrixWithBaseAt(3, false), Mat4());
    EXPECT_EQ(track.glMatrixWithBaseAt(3, 100, 100, false), Mat4());
}

TEST(TransformManager, FramesInterpolateBetweenKeyframesAndClampOutsideThem) {
    TransformManager track;
    // An array is loaded by index, so this single entry is frame 0. "t" is the opacity, here 0.
    track.load(json(R"([{"p": [0, 0], "s": [1, 1], "t": 0}])"));
    track.setPositionAt(Vec3(100, 40, 10), 10);
    track.setScaleAt(Vec3(3, 5, 1), 10);
    track.setOpacityAt(1.0f, 10);
    // Frame 5 lies halfway between the keyframes at 0 and 10: position (50, 20, 5), scale 1 + (3 -
    // 1) / 2 = 2, opacity 0.5. Frames -3 and 12 take the nearest keyframe.
    struct Case {
        int64_t frame;
        Vec3 position;
        float scaleX;
        float opacity;
    } cases[] = {
        {-3, {0, 0, 0}, 1, 0},     {0, {0, 0, 0}, 1, 0},      {5, {50, 20, 5}, 2, 0.5f},
        {10, {100, 40, 10}, 3, 1}, {12, {100, 40, 10}, 3, 1},
    };
    for (const Case& c : cases) {
        expectNear(track.positionAt(c.frame), c.position);
        EXPECT_FLOAT_EQ(track.scaleAt(c.frame).x(), c.scaleX) << c.frame;
        EXPECT_FLOAT_EQ(track.opacityAt(c.frame), c.opacity) << c.frame;
        // With no rotation and the anchor at zero, the point (1, 0, 0) lands at the position plus
        // the x scale, which checks both in one step.
        expectNear(track.matrixAt(c.frame, false).transformPoint(Vec3(1, 0, 0)),
                   c.position + Vec3(c.scaleX, 0, 0));
    }
    // A frame offset moves every keyframe along the timeline.
    track.setFrameOffset(100);
    // With the offset of 100 the keyframes sit at 100 and 110, so frame 105 is the halfway point,
    // 50 lies before the first and 120 after the last.
    expectNear(track.positionAt(105), Vec3(50, 20, 5));
    expectNear(track.positionAt(50), Vec3(0, 0, 0));
    expectNear(track.positionAt(120), Vec3(100, 40, 10));
}

TEST(TransformManager, RotationValuesInterpolateLinearlyWhileTheMatrixSlerps) {
    TransformManager track;
    track.setRotationAt(Vec3(0, 0, 0), 0);
    // 270 degrees is the same orientation as -90. Halfway, the plain value is 135, while the
    // matrix turns the short way and reaches -45.
    track.setRotationAt(Vec3(0, 0, 270), 10);
    EXPECT_NEAR(track.rotationAt(5).z(), 135.0f, 1e-3f);
    // The matrix takes the shorter way round: -45 degrees, not 135.
    const Vec3 x = track.matrixAt(5, false).transformDirection(Vec3(1, 0, 0));
    // The factor turns radians into degrees.
    const float angle = std::atan2(x.y(), x.x()) * 57.29578f;
    EXPECT_NEAR(angle, -45.0f, 1e-3f);
    EXPECT_NEAR(track.matrixAt(5, true).transformDirection(Vec3(1, 0, 0)).y(), x.y(), 1e-5f);
}

TEST(TransformManager, KeyframeJsonTakesOnlyValuesOfItsForm) {
    TransformManager track;
    // A single object becomes the keyframe at frame 0. A plain number for "r" is the turn about z,
    // and pairs are filled up with z 1 for the scale and z 0 for the anchor. "p" with four numbers
    // and "t" as text do not fit, so position and opacity keep their defaults.
    track.load(json(R"({"r": 30, "s": [2, 3], "a": [10, 20], "p": [1, 2, 3, 4], "t": "half"})"));
    ASSERT_EQ(track.keyframes().size(), 1u);
    const auto* keyframe = track.keyframes().at(0);
    EXPECT_NEAR(track.rotationAt(0).z(), 30.0f, 1e-4f);
    EXPECT_EQ(keyframe->scale(), Vec3(2, 3, 1));
    EXPECT_EQ(keyframe->anchor(), Vec3(10, 20, 0));
    EXPECT_EQ(keyframe->position(), Vec3(0, 0, 0));
    EXPECT_FLOAT_EQ(keyframe->opacity(), 1.0f);
    // Every frame, negative ones too, evaluates to the one keyframe.
    EXPECT_EQ(track.scaleAt(-50), Vec3(2, 3, 1));

    // An array replaces from a frame on and keeps the other keys.
    track.load(json(R"([{}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}])"));
    // The three entries land on frames 10, 11 and 12, so the count stays 14 and frame 13 keeps its
    // opacity of 1.
    track.setKeyframesAt(json(R"([{"t": 0.1}, {"t": 0.2}, {"t": 0.3}])"), 10);
    EXPECT_EQ(track.keyframes().size(), 14u);
    EXPECT_FLOAT_EQ(track.opacityAt(11), 0.2f);
    EXPECT_FLOAT_EQ(track.opacityAt(13), 1.0f);

    TransformManager fresh;
    // A setter on an empty track creates a keyframe at its own frame only; none is added at 0.
    fresh.setOpacityAt(0.5f, 7);
    ASSERT_EQ(fresh.keyframes().size(), 1u);
    EXPECT_EQ(fresh.keyframes().begin()->first, 7);
}

TEST(TransformManager, TheAnchorOffsetCancelsInTheMatrixWithBase) {
    TransformManager track;
    track.setAnchorAt(Vec3(50, 50, 0), 0);
    track.setPositionAt(Vec3(200, 100, 0), 0);
    track.setRotationAt(Vec3(0, 0, 30), 0);
    const Mat4 before = track.matrixAt(0, false);
    track.setAnchorOffset(Vec3(5, 5, 0));
    // The two calls belong together. This one takes the offset out of the stored anchors, 50 - 5 =
    // 45, and setAnchorOffset makes the base matrix put it back, so the result equals the matrix
    // taken before.
    track.applyAnchorOffset(Vec3(5, 5, 0));
    EXPECT_EQ(track.keyframes().at(0)->anchor(), Vec3(45, 45, 0));
    EXPECT_TRUE(track.matrixWithBaseAt(0, false).fuzzyEquals(before, 1e-3f));
}

TEST(TransformManager, PixelAndGLSpacesConvertBothWays) {
    // A translation changes only the sign of y, since y points down in pixels and up in GL. The
    // size of the area does not matter for it.
    const Mat4 gl = pixelToGLMatrix(translation(10, 20, 0), 1920, 1080);
    EXPECT_TRUE(gl.fuzzyEquals(translation(10, -20, 0), 1e-4f));
    EXPECT_TRUE(glToPixelMatrix(gl, 1920, 1080).fuzzyEquals(translation(10, 20, 0), 1e-4f));
    // A scale about the pixel origin is one about the top-left corner in GL.
    Mat4 scale;
    scale.setToScale(2, 2, 1);
    // In an area of 100 by 50 with its origin at the centre, the top-left corner is (-50, 25). It
    // is the fixed point of the scale, so it has to map to itself.
    const Vec3 corner = pixelToGLMatrix(scale, 100, 50).transformPoint(Vec3(-50, 25, 0));
    expectNear(corner, Vec3(-50, 25, 0));
}

TEST(TransformManager, TheGLCacheFollowsTheAreaItIsAskedFor) {
    TransformManager track;
    track.setPositionAt(Vec3(100, 100, 0), 0);
    // The scale is what makes the area matter: the GL matrix of a translation alone would be the
    // same for both sizes, and a stale cache entry would go unnoticed.
    track.setScaleAt(Vec3(2, 2, 1), 0);
    const Mat4 small = track.glMatrixAt(0, 200, 200, false);
    const Mat4 large = track.glMatrixAt(0, 800, 600, false);
    EXPECT_TRUE(large.fuzzyEquals(pixelToGLMatrix(track.matrixAt(0, false), 800, 600), 1e-4f));
    EXPECT_FALSE(large.fuzzyEquals(small, 1e-4f));
    // Going back to the first size has to give the first matrix again, not the one for 800 by 600.
    EXPECT_TRUE(track.glMatrixAt(0, 200, 200, false).fuzzyEquals(small, 1e-4f));
}

TEST(TransformManager, KeyframeFilesLoadOnlyArrays) {
    kytest::TempDir dir;
    TransformManager track;
    track.setOpacityAt(0.25f, 0);
    // load accepts a single object, loadFile does not. The object, the broken text and the path
    // without a file each leave the opacity of 0.25 in place.
    track.loadFile(dir.write("object.json", R"({"t": 0.5})"));
    track.loadFile(dir.write("broken.json", R"([{"t": )"));
    track.loadFile(dir.file("missing.json"));
    EXPECT_FLOAT_EQ(track.opacityAt(0), 0.25f);
    // A valid array replaces the old keyframe, with its entries at frames 0, 1 and 2.
    track.loadFile(dir.write("frames.json", R"([{"t": 0.1}, {"t": 0.2}, {"t": 0.3}])"));
    EXPECT_EQ(track.keyframes().size(), 3u);
    EXPECT_FLOAT_EQ(track.opacityAt(2), 0.3f);
}

TEST(RenderSettings, ScaleMatrixScalesTranslationsForThePreview) {
    RenderSettings settings;
    const Mat4 pixel = translation(100, 40, 8);
    const Mat4 gl = pixelToGLMatrix(translation(100, 40, 0), 1920, 1080);
    // At the default preview scale both kinds of matrix come back unchanged.
    EXPECT_EQ(settings.scaleMatrix(pixel, 1920, 1080, true), pixel);
    EXPECT_EQ(settings.scaleMatrix(gl, 1920, 1080, false), gl);
    settings.setPreviewScale(50);
    // At 50 percent the translation is halved on all three axes, z included: 8 becomes 4.
    EXPECT_TRUE(settings.scaleMatrix(pixel, 1920, 1080, true).fuzzyEquals(translation(50, 20, 4), 1e-4f));
    // A GL matrix is scaled in pixel space and comes back for the half-size
    // area: the layer lands at the same place of the smaller picture.
    const Mat4 scaled = settings.scaleMatrix(gl, 1920, 1080, false);
    EXPECT_TRUE(scaled.fuzzyEquals(pixelToGLMatrix(translation(50, 20, 0), 960, 540), 1e-4f));
}

}  // namespace
