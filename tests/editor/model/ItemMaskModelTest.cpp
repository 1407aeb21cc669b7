/*
 * Checks the geometry that ItemMaskModel gives to a media track: the outline of each mask shape,
 * the size of its box and the affine that places it. The tests set type, rotation, scale and
 * position on the model and read the result from the engine track through outline() and mapped().
 * The outline stays in box coordinates, and only the affine moves, turns and scales it. Exact
 * comparisons are used where the numbers are whole, and a tolerance where roots, sines or matrices
 * come in.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Render/Edit/KYZUEditManager.h"
#include "Render/Edit/KYZUMediaTrack.h"
#include "Render/Edit/KYZUResource.h"
#include "Render/Edit/KYZUShape.h"
#include "editor/model/AssetTrackItemModel.h"
#include "editor/model/ItemMaskModel.h"
#include "tests/editor/model/ProjectModelFixture.h"
#include "tests/support/editor/QtMessages.h"

using namespace KYZUVideoEngine::Cutbench;
using KYEdit::KYZUVec2;

namespace {

// The points of the track's mask outline, and whether it is closed.
std::vector<QPointF> outline(KYEdit::KYZUMediaTrack& track, bool* closed = nullptr) {
    // Only the first path of the shape is read. Without a mask or a path the list is empty and
    // *closed keeps the value it had.
    std::vector<QPointF> points;
    KYEdit::KYZUShape* shape = track.maskShape();
    if (!shape || shape->segments().empty()) return points;
    const KYEdit::KYZUSegmentPath* path = shape->segments().front();
    for (const KYZUVec2& p : path->points()) points.emplace_back(p.x, p.y);
    if (closed) *closed = path->isClosed();
    return points;
}

// The point is narrowed to the engine's floats, so results that went through a rotation or a scale
// are compared with a tolerance.
QPointF mapped(const KYEdit::KYZUAffine& affine, QPointF p) {
    const KYZUVec2 v = affine.map(KYZUVec2{static_cast<float>(p.x()), static_cast<float>(p.y())});
    return QPointF(v.x, v.y);
}

// The comparison is exact, so it suits only an affine that was neither turned nor scaled, with
// offsets that a float holds exactly, such as 720 and 300.
bool isTranslation(const KYEdit::KYZUAffine& m, float tx, float ty) {
    return m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1 && m.tx == tx && m.ty == ty;
}
bool isIdentity(const KYEdit::KYZUAffine& m) {
    return isTranslation(m, 0, 0);
}

void expectNear(QPointF actual, QPointF expected, double tolerance, const char* what) {
    EXPECT_NEAR(actual.x(), expected.x(), tolerance) << what;
    EXPECT_NEAR(actual.y(), expected.y(), tolerance) << what;
}

}  // namespace

class ItemMaskModelTest : public kytest::ProjectModelFixture {
protected:
    void SetUp() override {
        kytest::ProjectModelFixture::SetUp();
        if (IsSkipped()) return;
        player(true);
    }
};

// A 1920 x 1080 clip: the box is a quarter of its width, 480 pixels; the
// shape is drawn in it at the content's top-left corner and moved to the
// content's centre.
TEST_F(ItemMaskModelTest, EachShapeFillsItsBoxDrawnAtTheContentsTopLeftAndLandsInItsMiddle) {
    // The box side is 1920 / 4 = 480. Centring it gives (1920 - 480) / 2 = 720 across and (1080 -
    // 480) / 2 = 300 down, the offsets expected below.
    AssetTrackItemModel clip(still(1920, 1080), 0);
    ItemMaskModel& mask = *clip.maskModel();
    KYEdit::KYZUMediaTrack& track = *clip.mediaTrack();

    mask.setMaskType(2);
    bool closed = false;
    const std::vector<QPointF> square = outline(track, &closed);
    // The top-left corner comes twice, once for the move that opens the path and once as the first
    // corner, so four corners give five points.
    EXPECT_EQ(square, (std::vector<QPointF>{QPointF(0, 0), QPointF(0, 0), QPointF(480, 0), QPointF(480, 480),
                                            QPointF(0, 480)}));
    EXPECT_TRUE(closed);
    EXPECT_TRUE(isTranslation(track.maskAffine(), 720, 300));
    EXPECT_EQ(mask.position(), QPointF(720, 300));
    EXPECT_EQ(mask.centredPosition(), QPointF(720, 300));
    EXPECT_EQ(mask.width(), 480.0f);
    EXPECT_EQ(mask.height(), 480.0f);
    EXPECT_EQ(mask.anchor(), QPointF(240, 240));
    EXPECT_TRUE(clip.hasMask());

    mask.setMaskType(3);
    // A regular hexagon 480 wide is 480 * sqrt(3) / 2 = 415.692 high. The anchor follows the lower
    // box, at 207.846, and must still land on the content's centre. Its outline has seven points,
    // a move and six corners.
    EXPECT_NEAR(mask.height(), 415.692, 1e-3);
    expectNear(mask.anchor(), QPointF(240, 207.846), 1e-3, "hexagon anchor");
    EXPECT_EQ(outline(track).size(), 7u);
    expectNear(mapped(track.maskAffine(), mask.anchor()), QPointF(960, 540), 1e-3, "hexagon centre");

    mask.setMaskType(4);
    const QList<QPointF> star = mask.maskPolygon(4);
    ASSERT_EQ(star.size(), 10);
    // The outer corners lie 240 from the centre (240, 240), start at the top and step by 72
    // degrees: the second is at 240 + 240 * sin 72 = 468.254 and 240 - 240 * cos 72 = 165.836.
    // They have the even indices, the inner corners the odd ones.
    const QPointF outer[] = {QPointF(240, 0), QPointF(468.254, 165.836), QPointF(381.068, 434.164),
                             QPointF(98.932, 434.164), QPointF(11.746, 165.836)};
    for (int i = 0; i < 5; ++i) {
        expectNear(star[2 * i], outer[i], 1e-3, "outer corner");
        const QPointF inner = star[2 * i + 1] - QPointF(240, 240);
        EXPECT_NEAR(std::hypot(inner.x(), inner.y()), 91.672, 1e-3) << "inner corner " << i;
    }

    mask.setMaskType(1);
    // One point for the move and three for each of the four curves make 13. The track's path lists
    // only the five end points, which is why each of them can be checked to lie on the radius of
    // 240.
    EXPECT_EQ(mask.maskPolygon(1).size(), 13) << "a move and four cubic segments";
    const std::vector<QPointF> circle = outline(track, &closed);
    ASSERT_EQ(circle.size(), 5u);
    EXPECT_TRUE(closed);
    for (uint64_t i = 0; i < 4; ++i)
        EXPECT_TRUE(track.maskShape()->segments().front()->isBezierCurve(i)) << i;
    for (const QPointF& p : circle) {
        EXPECT_NEAR(std::hypot(p.x() - 240, p.y() - 240), 240, 1e-3);
    }
    // The lower height of the hexagon must not linger once another shape is chosen.
    EXPECT_EQ(mask.height(), 480.0f);
}

TEST_F(ItemMaskModelTest, TheBoxIsNeverTallerThanTheContent) {
    // A quarter of the width would be 100, but the picture is only 50 high, so both sides of the
    // box shrink to 50.
    AssetTrackItemModel clip(still(400, 50), 0);
    clip.maskModel()->setMaskType(2);
    EXPECT_EQ(clip.maskModel()->width(), 50.0f);
    EXPECT_EQ(clip.maskModel()->height(), 50.0f);
}

// A picture narrower than four pixels leaves the box no side.
TEST_F(ItemMaskModelTest, APictureTooSmallForABoxGetsNoShapeAndOneLogLine) {
    AssetTrackItemModel clip(still(3, 10), 0);
    ItemMaskModel& mask = *clip.maskModel();
    kytest::QtMessages messages;
    mask.setMaskType(2);
    EXPECT_FALSE(clip.mediaTrack()->hasMask());
    EXPECT_EQ(messages.count(QtWarningMsg), 1);
    EXPECT_EQ(mask.width(), 0.0f);
    // The chosen type is kept even though the track got no shape.
    EXPECT_EQ(mask.maskType(), 2);
}

TEST_F(ItemMaskModelTest, TheMaskTurnsAndScalesAboutItsBoxCentre) {
    AssetTrackItemModel clip(still(1920, 1080), 0);
    ItemMaskModel& mask = *clip.maskModel();
    KYEdit::KYZUMediaTrack& track = *clip.mediaTrack();
    mask.setMaskType(2);

    // Drawn at the content's corner, the box lies centred: 720, 300 further.
    const QPointF centred(720, 300);
    mask.setRotation(90);
    // The box centre stays where it was. The middle of the right edge, 240 to the right of the
    // centre, ends 240 below it, so a positive angle turns clockwise on screen.
    expectNear(mapped(track.maskAffine(), QPointF(240, 240)), centred + QPointF(240, 240), 1e-3, "centre");
    expectNear(mapped(track.maskAffine(), QPointF(480, 240)), centred + QPointF(240, 480), 1e-3,
               "right edge");
    // The fraction is cut off, not rounded: 90.7 becomes 90.
    mask.setRotation(90.7f);
    EXPECT_EQ(mask.rotation(), 90);

    mask.setRotation(0);
    // Doubling the width about the centre at 240 takes x from 0 to -240 and from 480 to 720; y
    // stays as it is.
    mask.setScale(QPointF(2, 1));
    expectNear(mapped(track.maskAffine(), QPointF(0, 0)), centred + QPointF(-240, 0), 1e-3, "left edge");
    expectNear(mapped(track.maskAffine(), QPointF(480, 480)), centred + QPointF(720, 480), 1e-3,
               "right edge");
    // The position is that of the unscaled box's corner, so the centre lies at 100 + 240 and 50 +
    // 240 whatever the scale.
    mask.setPositionX(100);
    mask.setPositionY(50);
    expectNear(mapped(track.maskAffine(), QPointF(240, 240)), QPointF(340, 290), 1e-3, "moved");
    // The matrix must agree with the track's affine. With a scale of 2 the offset is not the
    // position: 240 * 2 + dx has to give 340, so dx is -140.
    const QMatrix back = mask.maskMatrix();
    EXPECT_NEAR(back.m11(), 2.0, 1e-6);
    EXPECT_NEAR(back.dx(), track.maskAffine().tx, 1e-6);
}

TEST_F(ItemMaskModelTest, TypeNoneRemovesTheMaskResetsItsPlacementAndKeepsTheBox) {
    AssetTrackItemModel clip(still(1920, 1080), 0);
    ItemMaskModel& mask = *clip.maskModel();
    mask.setMaskType(3);
    mask.setInverted(true);
    mask.setRotation(30);
    mask.setScale(QPointF(2, 2));
    EXPECT_TRUE(mask.isInverted());
    // Type 0 has to undo the inversion, rotation and scale set above, down to an exact identity on
    // the track. The box fields still hold the hexagon's height.
    mask.setMaskType(0);
    EXPECT_FALSE(clip.mediaTrack()->hasMask());
    EXPECT_FALSE(mask.hasMask());
    EXPECT_FALSE(mask.isInverted());
    EXPECT_EQ(mask.rotation(), 0);
    EXPECT_EQ(mask.scale(), QPointF(1, 1));
    EXPECT_TRUE(isIdentity(clip.mediaTrack()->maskAffine()));
    EXPECT_NEAR(mask.height(), 415.692, 1e-3);
}

TEST_F(ItemMaskModelTest, WithoutATrackTheMaskOnlyResetsItsFields) {
    ItemMaskModel mask(nullptr);
    mask.setRotation(20);
    // With no track the type falls back to 0 and the rotation is cleared, unlike the picture that
    // is too small, where the type stays 2.
    mask.setMaskType(2);
    EXPECT_EQ(mask.maskType(), 0);
    EXPECT_EQ(mask.rotation(), 0);
    EXPECT_FALSE(mask.isInverted());
    EXPECT_TRUE(mask.maskPolygon(2).isEmpty());
}
