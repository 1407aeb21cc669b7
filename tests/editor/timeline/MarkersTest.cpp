#include <gtest/gtest.h>

#include "editor/model/AssetTrackItemModel.h"
#include "editor/timeline/TrackKeyFrameItem.h"
#include "editor/timeline/TrackTransition.h"
#include "editor/timeline/TrackTransitionItem.h"
#include "tests/editor/model/ClipPackages.h"
#include "tests/editor/timeline/TimelineFixture.h"

using namespace KYZUVideoEngine::Cutbench;

namespace {

using MarkersTest = kytest::TimelineFixture;

// A marker made and registered as the key-frame command makes it.
TrackKeyFrameItem* markerOf(TrackControllerItem* clip, int ms, QGraphicsScene* scene) {
    auto* marker = new TrackKeyFrameItem(ms, clip);
    scene->addItem(marker);
    clip->addKeyFrameItem(marker);
    return marker;
}

}  // namespace

// The frame of a key time is truncated; selected markers are one size up.
TEST_F(MarkersTest, AMarkerSitsAtItsFrameAndGrowsWhileSelected) {
    player(true);
    Item* clip = dropOnNewRow(3, QString(), 25, 100);  // x 100
    TrackKeyFrameItem* second = markerOf(clip, 1000, tracks().scene());
    TrackKeyFrameItem* late = markerOf(clip, 1039, tracks().scene());
    const qreal frame25 = 100 + timeline().frameToX(25);
    EXPECT_EQ(second->markerRect().center().x(), frame25);
    EXPECT_EQ(late->markerRect().center().x(), frame25);
    EXPECT_EQ(second->markerRect().size(), QSizeF(18, 25));
    EXPECT_EQ(second->markerRect().center().y(), clip->itemRect().center().y());

    // A press on a marker selects it without touching the clip.
    column().setCurrentPanel(-1);
    press(second->markerRect().center());
    release(second->markerRect().center());
    EXPECT_EQ(timeline().currentKeyFrame(), second);
    EXPECT_EQ(second->markerRect().size(), QSizeF(20, 26));
    EXPECT_FALSE(clip->isCurrent());
    EXPECT_EQ(column().currentPageIndex(), 14);
    column().setCurrentPanel(-1);
    timeline().selectKeyFrame(late);
    EXPECT_EQ(second->markerRect().size(), QSizeF(18, 25));
    EXPECT_EQ(late->markerRect().size(), QSizeF(20, 26));
    EXPECT_EQ(column().currentPageIndex(), 14);

    // A clone has markers at the same times.
    timeline().selectItem(clip->uuid());
    timeline().duplicateCurrentItem();
    TrackControllerItem* copy = timeline().rowsOfType(3).front()->items().begin()->second;
    ASSERT_NE(copy, clip);
    EXPECT_EQ(copy->keyFrameItems().size(), 2u);
    EXPECT_EQ(copy->keyFrameItems().count(1039), 1u);
}

// A marker deleted with its clip stops being current: the next selection
// touches no freed marker.
TEST_F(MarkersTest, DeletingAClipWhoseMarkerIsCurrentLeavesNoMarkerCurrent) {
    player(true);
    Item* clip = dropOnNewRow(3, QString(), 25, 100);
    Item* other = dropOnNewRow(3, QString(), 25, 100);
    TrackKeyFrameItem* marker = markerOf(clip, 1000, tracks().scene());
    TrackKeyFrameItem* next = markerOf(other, 1000, tracks().scene());
    timeline().selectKeyFrame(marker);
    timeline().selectItem(clip->uuid());
    timeline().deleteCurrentItem();
    EXPECT_EQ(timeline().currentKeyFrame(), nullptr);
    timeline().selectKeyFrame(next);
    EXPECT_EQ(timeline().currentKeyFrame(), next);
}

// Three abutting media clips make two joins; a box spans 10 pixels left
// and 9 right of its join; text rows have none.
TEST_F(MarkersTest, TransitionTargetsBoxEveryJoinOfMediaClips) {
    player(true);
    Item* first = dropOnNewRow(1, video(), 0, 50);
    TrackControllerObject* row = first->trackObject();
    Item* second = drop(1, video(), bodyOf(row, 200), 50);
    drop(1, video(), bodyOf(row, 400), 50);
    dropOnNewRow(3, QString(), 0, 50);
    dropOnNewRow(3, QString(), 50, 50);
    TrackTransition& targets = *tracks().transitionTargets();
    targets.setActive(true);
    const auto boxes = targets.boxes();
    ASSERT_EQ(boxes.size(), 2u);
    const int top = static_cast<int>(row->rowRect().y());
    EXPECT_EQ(boxes.at(first), QRect(190, top, 20, 50));
    EXPECT_EQ(targets.hitAt(QPoint(190, top)), first);
    EXPECT_EQ(targets.hitAt(QPoint(209, top + 49)), first);
    EXPECT_EQ(targets.target(), first);
    EXPECT_EQ(targets.hitAt(QPoint(210, top + 10)), nullptr);
    EXPECT_EQ(targets.target(), nullptr);
    EXPECT_EQ(targets.hitAt(QPoint(400, top + 10)), second);
    targets.setActive(false);
    EXPECT_EQ(targets.target(), nullptr);
}

// A second transition replaces the first on the engine and keeps the one
// block, across the clip's right edge; removing it takes the block.
TEST_F(MarkersTest, AClipKeepsOneTransitionBlockOnItsRightEdge) {
    player(true);
    kytest::ClipPackages packages;
    Item* clip = dropOnNewRow(1, video(), 0, 100);
    TrackControllerObject* row = clip->trackObject();
    drop(1, video(), bodyOf(row, 400), 100);
    timeline().attachTransition(clip, packages.transition());
    timeline().attachTransition(clip, packages.transition());
    auto* media = dynamic_cast<AssetTrackItemModel*>(clip->itemModel());
    ASSERT_TRUE(media->hasTransition());
    ASSERT_EQ(timeline().transitionItems().size(), 1u);
    TrackTransitionItem* block = timeline().transitionItemOf(clip);
    const QRectF bar = clip->itemRect();
    EXPECT_EQ(block->blockRect(), QRectF(bar.right() - 10, bar.top() + 15, 20, 20));
    EXPECT_EQ(clip->itemModel()->durationFrames(), 125) << "the track runs a second into the next clip";
    EXPECT_EQ(bar.width(), 400) << "the bar stops where the next clip starts";

    column().setCurrentPanel(-1);
    press(block->blockRect().center());
    release(block->blockRect().center());
    EXPECT_EQ(timeline().currentTransition(), block);
    EXPECT_EQ(column().currentPageIndex(), 13);
    timeline().removeTransitionOf(clip);
    EXPECT_FALSE(media->hasTransition());
    EXPECT_TRUE(timeline().transitionItems().empty());
    EXPECT_EQ(timeline().currentTransition(), nullptr);
}

// A drag that leaves a clip with a transition no longer joined to the next
// one takes the transition and its block away.
TEST_F(MarkersTest, ADragThatEndsAJoinTakesItsTransitionAway) {
    player(true);
    addContent(30.0);
    kytest::ClipPackages packages;
    Item* clip = dropOnNewRow(1, video(), 0, 100);
    Item* next = drop(1, video(), bodyOf(clip->trackObject(), 400), 100);
    timeline().attachTransition(clip, packages.transition());
    ASSERT_NE(timeline().transitionItemOf(clip), nullptr);
    const qreal y = next->itemRect().center().y();
    dragAlong(QPointF(500, y), QPointF(500 + 100, y));
    EXPECT_EQ(next->itemModel()->startFrame(), 125);
    EXPECT_FALSE(dynamic_cast<AssetTrackItemModel*>(clip->itemModel())->hasTransition());
    EXPECT_EQ(timeline().transitionItemOf(clip), nullptr);
    EXPECT_EQ(clip->itemModel()->durationFrames(), 100) << "the track ends where the clip did";
}
