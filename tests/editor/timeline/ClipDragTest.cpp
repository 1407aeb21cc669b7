#include <gtest/gtest.h>

#include <QSignalSpy>

#include "tests/editor/timeline/TimelineFixture.h"

using namespace KYZUVideoEngine::Cutbench;

namespace {

// Drags on the tracks view at 4 pixels a frame, the clips' models on the
// engine.
class ClipDragTest : public kytest::TimelineFixture {
protected:
    void SetUp() override {
        TimelineFixture::SetUp();
        if (IsSkipped()) return;
        player(true);
        addContent(30.0);
    }

    // A click on the clip's body selects it.
    void select(Item* clip) {
        const QPointF middle = clip->itemRect().center();
        press(middle);
        release(middle);
        ASSERT_TRUE(clip->isCurrent());
    }
    static qreal top(Item* clip) { return clip->itemRect().y(); }
    static qreal middleY(Item* clip) { return clip->itemRect().center().y(); }
};

}  // namespace

// The zone is taken before the press selects: the first press on an edge
// moves the clip, a press on the selected clip's outer 2 pixels trims it.
TEST_F(ClipDragTest, AnEdgeMovesAClipUntilItIsSelectedAndThenTrimsIt) {
    Item* clip = dropOnNewRow(3, QString(), 25, 50);  // x 100 to 300
    dragAlong(QPointF(101, middleY(clip)), QPointF(141, middleY(clip)));
    EXPECT_TRUE(clip->isCurrent());
    EXPECT_EQ(clip->itemRect(), QRectF(140, top(clip), 200, 35)) << "moved";
    EXPECT_EQ(clip->itemModel()->startFrame(), 35);

    dragAlong(QPointF(141, middleY(clip)), QPointF(181, middleY(clip)));
    EXPECT_EQ(clip->itemModel()->startFrame(), 45) << "trimmed at the left";
    EXPECT_EQ(clip->itemModel()->endFrame(), 85) << "the right edge stays";

    dragAlong(QPointF(339, middleY(clip)), QPointF(299, middleY(clip)));
    EXPECT_EQ(clip->itemModel()->endFrame(), 75) << "trimmed at the right";
    EXPECT_EQ(clip->itemModel()->startFrame(), 45);
}

// A right trim keeps the last width above 10 pixels; nothing goes below x 0.
TEST_F(ClipDragTest, TrimsStopAboveTenPixelsAndNoEdgeGoesBelowZero) {
    Item* clip = dropOnNewRow(3, QString(), 10, 10);  // x 40 to 80
    select(clip);
    press(QPointF(79, middleY(clip)));
    for (int x = 60; x >= 30; x -= 3) moveTo(QPointF(x, middleY(clip)));
    EXPECT_GT(clip->width(), 10);
    EXPECT_LE(clip->width(), 13);
    release(QPointF(30, middleY(clip)));
    EXPECT_GT(clip->itemRect().width(), 10);

    press(QPointF(41, middleY(clip)));
    moveTo(QPointF(20, middleY(clip)));
    moveTo(QPointF(-15, middleY(clip)));
    EXPECT_EQ(clip->itemRect().x(), 20) << "a left trim stops left of 0";
    release(QPointF(-15, middleY(clip)));
    dragAlong(clip->itemRect().center(), clip->itemRect().center() - QPointF(200, 0));
    EXPECT_EQ(clip->itemRect().x(), 0);
    EXPECT_EQ(clip->itemModel()->startFrame(), 0);
}

// A move that ends within 10 pixels of a neighbour's end takes that end's
// time itself, not one worked from pixels.
TEST_F(ClipDragTest, AMoveSnappedToANeighboursEndWritesThatEndsTime) {
    Item* before = dropOnNewRow(3, QString(), 0, 37);  // ends at x 148
    Item* clip = drop(3, QString(), QPoint(400, static_cast<int>(middleY(before))), 25);
    ASSERT_EQ(clip->trackObject(), before->trackObject());
    dragAlong(QPointF(450, middleY(clip)), QPointF(450 - 245, middleY(clip)));
    EXPECT_EQ(clip->itemRect().x(), 148);
    EXPECT_EQ(clip->itemModel()->startTime(), before->itemModel()->endTime());

    // A video's left trim shows no more than its whole material.
    Item* video = dropOnNewRow(1, this->video(), 100, 250);  // x 400 to 1400, all 10 s
    select(video);
    press(QPointF(401, middleY(video)));
    moveTo(QPointF(200, middleY(video)));
    EXPECT_LE(video->width(), 1000);
    release(QPointF(200, middleY(video)));
    EXPECT_LE(video->itemModel()->durationFrames(), 250);
}

// 14 pixels down stay in the row; 15 leave it: the kind's gaps open, the
// release re-rows the clip and closes them.
TEST_F(ClipDragTest, AMoveLeavesItsRowAt15PixelsAndTheReleaseReRowsIt) {
    Item* clip = dropOnNewRow(3, QString(), 25, 50);
    Item* other = dropOnNewRow(3, QString(), 25, 50);
    TrackControllerObject* row = clip->trackObject();
    ASSERT_NE(row, other->trackObject());
    QSignalSpy started(clip, &TrackControllerItem::signal_StartDragEvent);
    QSignalSpy ended(clip, &TrackControllerItem::signal_EndDragEvent);
    const QPointF from(200, middleY(clip));
    press(from);
    moveTo(from + QPointF(0, 14));
    EXPECT_EQ(clip->itemRect().y(), row->rowRect().y()) << "still on its row";
    EXPECT_EQ(started.count(), 0);
    moveTo(from + QPointF(0, 15));
    moveTo(from + QPointF(0, 18));
    EXPECT_EQ(started.count(), 1);
    EXPECT_EQ(timeline().draggingType(), 3);
    for (TrackControllerObject* textRow : timeline().rowsOfType(3)) EXPECT_EQ(textRow->gap(), 20);

    // Below the last text row: a new row there.
    const QPointF below(200, timeline().rowsOfType(3).back()->rowRect().bottom() + 5);
    moveTo(below);
    release(below);
    EXPECT_EQ(ended.count(), 1);
    EXPECT_EQ(timeline().draggingType(), 0);
    EXPECT_NE(clip->trackObject(), row);
    EXPECT_EQ(timeline().rowsOfType(3).back(), clip->trackObject());
    for (TrackControllerObject* textRow : timeline().rowsOfType(3)) EXPECT_EQ(textRow->gap(), 10);
    EXPECT_EQ(clip->itemModel()->startFrame(), 25);
}

// The cursor tells what a press would do: the selected clip's outer 2
// pixels trim, any other part of a clip moves, a clip of a hidden row and
// empty space do nothing.
TEST_F(ClipDragTest, TheCursorShowsWhatAPressWouldDo) {
    Item* clip = dropOnNewRow(3, QString(), 25, 50);  // x 100 to 300
    Item* hidden = dropOnNewRow(7, QString(), 25, 50);
    hidden->trackObject()->applyShown(false);
    const auto cursorAt = [&](QPointF at) {
        mouse(QEvent::MouseMove, at, Qt::NoButton);
        return tracks().viewport()->cursor().shape();
    };
    EXPECT_EQ(cursorAt(QPointF(100, middleY(clip))), Qt::PointingHandCursor) << "not selected yet";
    select(clip);
    struct Case {
        qreal x, y;
        Qt::CursorShape shape;
    };
    const Case cases[] = {
        {100, middleY(clip), Qt::SizeHorCursor},      {299, middleY(clip), Qt::SizeHorCursor},
        {200, middleY(clip), Qt::PointingHandCursor}, {500, middleY(clip), Qt::ArrowCursor},
        {200, middleY(hidden), Qt::ArrowCursor},
    };
    for (const Case& c : cases) EXPECT_EQ(cursorAt(QPointF(c.x, c.y)), c.shape) << c.x << " " << c.y;
}
