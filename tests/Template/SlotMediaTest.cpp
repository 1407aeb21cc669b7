/*
 * Checks how a replacement medium is fitted into a slot and how a layer is placed at a point.
 * createFitComp() wraps a medium in a composition of the slot's size, and replaceSlotMedia()
 * decides whether that wrapping is needed, returns the source to show and reports new compositions
 * to the applier it is given. placeLayerAt() resets a layer's transform so that its origin lands
 * on a point of the composition. The media are a square one of the slot's size and wide ones, so
 * the expected scales can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <string>

#include "Render/Core/Mat4.h"
#include "Render/Core/Vec3.h"
#include "Render/Graph/RenderAVLayer.h"
#include "Render/Graph/RenderComp.h"
#include "Render/Graph/TransformManager.h"
#include "Render/Media/AVSource.h"
#include "Render/Template/FitComp.h"
#include "Render/Template/LayerPlacement.h"
#include "Render/Template/MediaReplaceAttr.h"
#include "Render/Template/ReplaceConfigApplier.h"
#include "Render/Template/SlotMedia.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ReplaceTestTemplate.h"

using namespace KYVideoEngine::Core;
using kytest::fixtureFile;

namespace {

constexpr const char* kSquareTemplate = R"({"version": "2.1.0", "type": 1, "fps": 25, "main": "main",
    "assets": [{"key": "slot", "type": 1, "name": "template_square.png", "size": [500, 500],
                "ui": {"type": 1}, "ui_key": "slot_ui"}],
    "comps": [{"name": "main", "size": [500, 500], "duration": 50}]})";

// The tolerance is absolute and meant for values that come out nearly exact; angles and matrix
// entries that went through trigonometry are compared with 1e-3 instead.
void expectVec3(const Vec3& actual, float x, float y, float z) {
    EXPECT_NEAR(actual.x(), x, 1e-4f);
    EXPECT_NEAR(actual.y(), y, 1e-4f);
    EXPECT_NEAR(actual.z(), z, 1e-4f);
}

class SlotMedia : public ::testing::Test {
protected:
    // The fixture's file name doubles as the source key, so a test can tell its media apart by
    // name.
    AVSource* addFile(const std::string& fixture) {
        RenderManager& root = mTemplate.root();
        return root.findSource(root.addFileSource(fixtureFile(fixture), fixture, 0.0, std::string()));
    }
    // The composition must not be null. The count is checked with EXPECT because ASSERT cannot be
    // used in a function that returns a value; an empty composition gives null, which the callers
    // assert on.
    RenderAVLayer* onlyLayer(RenderComp* comp) {
        EXPECT_EQ(comp->layers().size(), 1u);
        return comp->layers().empty() ? nullptr : dynamic_cast<RenderAVLayer*>(comp->layers().front());
    }

    kytest::LogCapture mLog;
    kytest::ReplaceTestTemplate mTemplate{kSquareTemplate, {fixtureFile("template_square.png")}};
};

// The medium is 1000 by 500 and the slot 500 by 500, so the ratios are 0.5 across and 1 down. Type
// 1 takes the larger for both axes, type 2 the smaller, type 3 each axis its own. The unknown type
// 9 still gets a composition, at scale 1, while type 0 gets none.
TEST_F(SlotMedia, FitCompositionsScaleAWideMediumIntoASquareSlotByAdaptType) {
    AVSource* wide = addFile("template_wide.png");
    // The expected scales hold only for a medium of this size, so the fixture is checked before it
    // is used.
    ASSERT_TRUE(wide && wide->isValid());
    ASSERT_EQ(wide->width(false), 1000);
    ASSERT_EQ(wide->height(false), 500);
    struct Case {
        int32_t adapt;
        float sx, sy;
    } cases[] = {{1, 1.0f, 1.0f}, {2, 0.5f, 0.5f}, {3, 0.5f, 1.0f}, {9, 1.0f, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.adapt);
        RenderComp* comp = createFitComp(&mTemplate.root(), 500, 500, wide, c.adapt);
        ASSERT_NE(comp, nullptr);
        // The composition is registered with the root under its own name, which is how callers can
        // find it again.
        EXPECT_EQ(mTemplate.root().findComp(comp->name()), comp);
        EXPECT_EQ(comp->width(false), 500);
        EXPECT_EQ(comp->height(false), 500);
        // A still lasts one frame at 1 fps.
        EXPECT_EQ(comp->frameCount(), 1);
        EXPECT_DOUBLE_EQ(comp->frameRate(), 1.0);
        RenderAVLayer* layer = onlyLayer(comp);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->source(), wide);
        expectVec3(layer->scaleAt(0), c.sx, c.sy, 1.0f);
        // The anchor is the middle of the medium and the position the middle of the slot, so the
        // medium stays centred at every scale. At scale 1, 250 pixels are cut off on the left and
        // on the right.
        expectVec3(layer->anchorAt(0), 500.0f, 250.0f, 0.0f);
        expectVec3(layer->positionAt(0), 250.0f, 250.0f, 0.0f);
    }
    EXPECT_EQ(createFitComp(&mTemplate.root(), 500, 500, wide, 0), nullptr);
}

// With the matrix type the medium's size plays no part in the placement: the anchor stays at the
// origin and the transform alone is split into position, scale and rotation.
TEST_F(SlotMedia, TheMatrixFitPlacesTheMediumByItsTransform) {
    AVSource* wide = addFile("template_wide.png");
    MediaReplaceAttr record;
    record.mAdaptType = MediaReplaceAttr::kAdaptMatrix;
    RenderAVLayer* layer = onlyLayer(createFitComp(&mTemplate.root(), 500, 500, wide, record, false));
    ASSERT_NE(layer, nullptr);
    // The identity: the medium at the top-left corner.
    expectVec3(layer->anchorAt(0), 0.0f, 0.0f, 0.0f);
    expectVec3(layer->positionAt(0), 0.0f, 0.0f, 0.0f);
    expectVec3(layer->scaleAt(0), 1.0f, 1.0f, 1.0f);
    expectVec3(layer->rotationAt(0), 0.0f, 0.0f, 0.0f);

    // A quarter turn at half size, moved to (100, 50): x' = -0.5 y + 100, y' = 0.5 x + 50.
    record.mTransform = Affine(0.0f, 0.5f, -0.5f, 0.0f, 100.0f, 50.0f);
    layer = onlyLayer(createFitComp(&mTemplate.root(), 500, 500, wide, record, false));
    ASSERT_NE(layer, nullptr);
    // The first column (0, 0.5) has length 0.5 and points down the y axis, which gives the x scale
    // of 0.5 and the turn of 90 degrees. The second, (-0.5, 0), gives the y scale of 0.5.
    expectVec3(layer->positionAt(0), 100.0f, 50.0f, 0.0f);
    expectVec3(layer->scaleAt(0), 0.5f, 0.5f, 1.0f);
    EXPECT_NEAR(layer->rotationAt(0).z(), 90.0f, 1e-3f);
}

// The last argument of createFitComp() chooses the length. When true, the composition gets
// 100000000 frames at 6000 fps, about 16667 seconds, whatever the video's length; when false it
// follows the video.
TEST_F(SlotMedia, AVideoFitLastsAsLongAsAskedOrAsTheVideo) {
    AVSource* video = addFile("template_wide.mp4");
    ASSERT_TRUE(video && video->isValid());
    MediaReplaceAttr record;
    record.mAdaptType = MediaReplaceAttr::kAdaptCover;
    RenderComp* longComp = createFitComp(&mTemplate.root(), 500, 500, video, record, true);
    ASSERT_NE(longComp, nullptr);
    EXPECT_EQ(longComp->frameCount(), 100000000);
    EXPECT_DOUBLE_EQ(longComp->frameRate(), 6000.0);
    RenderComp* own = createFitComp(&mTemplate.root(), 500, 500, video, record, false);
    ASSERT_NE(own, nullptr);
    // Compared in seconds, since the frame count and the frame rate mean nothing apart from each
    // other.
    EXPECT_NEAR(own->durationSeconds(), video->duration().seconds(), 1e-6);
}

// A missing file still yields a source object, but one without a size to divide by. That call and
// the one with a slot width of 0 return null and log one line each.
TEST_F(SlotMedia, MediaWithoutASizeGetsNoFitComposition) {
    AVSource* missing = mTemplate.root().findSource(
        mTemplate.root().addFileSource("/no/such/file.png", "missing", 0.0, std::string()));
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(createFitComp(&mTemplate.root(), 500, 500, missing, 1), nullptr);
    EXPECT_EQ(createFitComp(&mTemplate.root(), 0, 500, addFile("template_wide.png"), 1), nullptr);
    EXPECT_EQ(mLog.count("Can't fit media"), 2u);
}

// The slot is 500 by 500. The square medium matches it and comes back as it is; the wide one comes
// back behind a composition. Loop and volume are set on the medium itself in both cases.
TEST_F(SlotMedia, ReplacingSlotMediaFitsOnlyWhenTheSizesDifferOrAMatrixIsAsked) {
    AVSource* slot = mTemplate.asset("slot");
    ASSERT_TRUE(slot && slot->isValid());
    ASSERT_EQ(slot->width(false), 500);
    // No keys and no configuration are needed: the applier serves here to collect the names of the
    // compositions that get created.
    ReplaceConfigApplier applier(&mTemplate.root(), {}, nullptr);
    MediaReplaceAttr record;
    record.mAdaptType = MediaReplaceAttr::kAdaptCover;
    record.mAssetInfo.mLoop = 1;
    record.mAssetInfo.mVolume = 0.25f;

    AVSource* square = addFile("template_square.png");
    EXPECT_EQ(replaceSlotMedia(applier, square, slot, record, nullptr), square);
    EXPECT_TRUE(applier.createdCompNames().empty());
    EXPECT_EQ(square->assetInfo()->mLoop, 1);
    EXPECT_FLOAT_EQ(square->assetInfo()->mVolume, 0.25f);

    AVSource* wide = addFile("template_wide.png");
    AVSource* shown = replaceSlotMedia(applier, wide, slot, record, nullptr);
    ASSERT_NE(shown, wide);
    EXPECT_EQ(shown->sourceType(), AVSource::kTypeComp);
    ASSERT_EQ(applier.createdCompNames().size(), 1u);
    EXPECT_EQ(shown->comp()->name(), applier.createdCompNames()[0]);
    // The medium keeps its settings also behind a fitting composition.
    EXPECT_EQ(wide->assetInfo()->mLoop, 1);

    record.mAdaptType = MediaReplaceAttr::kAdaptMatrix;
    // The sizes match, but a matrix may move or turn the medium, so it is wrapped all the same.
    EXPECT_NE(replaceSlotMedia(applier, square, slot, record, nullptr), square);
    record.mAdaptType = MediaReplaceAttr::kAdaptNone;
    // With no adapt type the wide medium is returned unwrapped although the sizes differ. The
    // total stays at two: one composition for the wide medium, one for the matrix.
    EXPECT_EQ(replaceSlotMedia(applier, wide, slot, record, nullptr), wide);
    EXPECT_EQ(applier.createdCompNames().size(), 2u);
}

// The size to compare with is taken from the record first and then from the slot's asset JSON. The
// wide medium is 1000 by 500, so it needs no fitting once either of them says so, even though the
// slot's own picture is 500 by 500.
TEST_F(SlotMedia, TheSlotSizeComesFromTheRecordOrTheAssetJson) {
    AVSource* slot = mTemplate.asset("slot");
    ReplaceConfigApplier applier(&mTemplate.root(), {}, nullptr);
    AVSource* wide = addFile("template_wide.png");
    MediaReplaceAttr record;
    record.mAdaptType = MediaReplaceAttr::kAdaptContain;
    record.mHasSize = true;
    record.mWidth = 1000;
    record.mHeight = 500;
    EXPECT_EQ(replaceSlotMedia(applier, wide, slot, record, nullptr), wide);

    record.mHasSize = false;
    slot->setAssetJson(R"({"key": "slot", "size": [1000, 500]})");
    EXPECT_EQ(replaceSlotMedia(applier, wide, slot, record, nullptr), wide);
    // A fractional size is not cut to whole numbers: 1000.5 shortened to 1000 would match the
    // medium and give no composition.
    slot->setAssetJson(R"({"key": "slot", "size": [1000.5, 500]})");
    EXPECT_NE(replaceSlotMedia(applier, wide, slot, record, nullptr), wide);
}

// The record asks for a matrix and a position, and a layer shows the slot. Any step taken before
// the medium is found invalid would show up as a created composition or a moved layer. The medium
// is handed back as it came, null included.
TEST_F(SlotMedia, AnInvalidMediumChangesNothing) {
    AVSource* slot = mTemplate.asset("slot");
    RenderAVLayer* layer = mTemplate.addLayer(&mTemplate.root(), slot->key());
    layer->setPositionAt(Vec3(7.0f, 8.0f, 0.0f), 0);
    ReplaceConfigApplier applier(&mTemplate.root(), {}, nullptr);
    AVSource* missing = mTemplate.root().findSource(
        mTemplate.root().addFileSource("/no/such/file.png", "missing", 0.0, std::string()));
    MediaReplaceAttr record;
    record.mAdaptType = MediaReplaceAttr::kAdaptMatrix;
    record.mHasPosition = true;
    record.mPosition = Vec2(100.0f, 50.0f);
    EXPECT_EQ(replaceSlotMedia(applier, missing, slot, record, nullptr), missing);
    EXPECT_EQ(replaceSlotMedia(applier, nullptr, slot, record, nullptr), nullptr);
    EXPECT_TRUE(applier.createdCompNames().empty());
    expectVec3(layer->positionAt(0), 7.0f, 8.0f, 0.0f);
}

// The layer starts with keys at frames 0 and 10. Placing it leaves one key, so frame 10 reads
// (100, 50) too and no longer (30, 40), and the old anchor of (5, 5) is reset, which would
// otherwise shift the picture.
TEST_F(SlotMedia, APlacedLayerLosesItsKeyframesAndSitsAtThePoint) {
    RenderAVLayer* layer = mTemplate.addLayer(&mTemplate.root(), mTemplate.prefixed("slot"));
    layer->setPositionAt(Vec3(1.0f, 2.0f, 0.0f), 0);
    layer->setPositionAt(Vec3(30.0f, 40.0f, 0.0f), 10);
    layer->setAnchorAt(Vec3(5.0f, 5.0f, 0.0f), 0);
    placeLayerAt(layer, Vec2(100.0f, 50.0f));
    EXPECT_EQ(layer->transform().keyframes().size(), 1u);
    expectVec3(layer->anchorAt(0), 0.0f, 0.0f, 0.0f);
    expectVec3(layer->positionAt(0), 100.0f, 50.0f, 0.0f);
    expectVec3(layer->positionAt(10), 100.0f, 50.0f, 0.0f);
    expectVec3(layer->rotationAt(0), 0.0f, 0.0f, 0.0f);
    expectVec3(layer->scaleAt(0), 1.0f, 1.0f, 1.0f);
}

// The child's values must undo the parent's: a turn of 90 becomes -90 and a scale of 2 becomes
// 0.5. The point lies (-200, -150) from the parent's position; turned back by 90 degrees that is
// (-150, 200), and halved it is (-75, 100) in the parent's space.
TEST_F(SlotMedia, PlacementUnderARotatedParentCancelsTheParent) {
    RenderManager& root = mTemplate.root();
    RenderAVLayer* parent = mTemplate.addLayer(&root, mTemplate.prefixed("slot"));
    parent->setTransformAt(Vec3(0.0f, 0.0f, 0.0f), Vec3(300.0f, 200.0f, 0.0f), Vec3(0.0f, 0.0f, 90.0f),
                           Vec3(2.0f, 2.0f, 1.0f), 0);
    RenderAVLayer* child = mTemplate.addLayer(&root, mTemplate.prefixed("slot"));
    child->setParentUuid(parent->uuid());
    // The parent is linked by uuid, so the test first makes sure that the link resolves; without
    // it the placement would be that of a free layer.
    ASSERT_EQ(child->parentLayer(), parent);

    placeLayerAt(child, Vec2(100.0f, 50.0f));
    EXPECT_NEAR(child->rotationAt(0).z(), -90.0f, 1e-3f);
    expectVec3(child->scaleAt(0), 0.5f, 0.5f, 1.0f);
    // The child's origin lands on the point in the composition.
    const Mat4 world = child->pixelWorldMatrixAt(0, false);
    // Elements 12 and 13 hold the translation of the matrix, which is where it sends the layer's
    // origin.
    EXPECT_NEAR(world[12], 100.0f, 1e-3f);
    EXPECT_NEAR(world[13], 50.0f, 1e-3f);
}

}  // namespace
