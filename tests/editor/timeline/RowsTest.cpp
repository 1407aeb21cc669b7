#include <gtest/gtest.h>

#include <set>

#include "editor/model/AssetTrackItemModel.h"
#include "editor/model/AudioTrackItemModel.h"
#include "editor/timeline/TrackCenterLine.h"
#include "editor/timeline/TrackSettingListWidget.h"
#include "editor/timeline/TrackSettingWidgetItem.h"
#include "editor/widgets/CSlider.h"
#include "tests/editor/timeline/TimelineFixture.h"

using namespace KYZUVideoEngine::Cutbench;

namespace {

using RowsTest = kytest::TimelineFixture;

QList<TrackSettingWidgetItem*> headersOf() {
    return ProjectModel::instance()
        ->trackSettingListWidget()
        ->mContentWidget->findChildren<TrackSettingWidgetItem*>();
}

std::vector<int> tops(const std::vector<TrackControllerObject*>& rows) {
    std::vector<int> out;
    for (TrackControllerObject* row : rows) out.push_back(static_cast<int>(row->rowRect().y()));
    return out;
}

}  // namespace

// Rows stack from 50 in the kinds' order; a dragged kind's rows open
// their gaps and push the rows below.
TEST_F(RowsTest, RowsStackByKindAndOpenTheirGapsWhileTheirKindIsDragged) {
    player(true);
    dropOnNewRow(7, QString(), 0, 25);
    dropOnNewRow(3, QString(), 0, 25);
    dropOnNewRow(7, QString(), 0, 25);
    dropOnNewRow(1, video(), 0, 25);
    EXPECT_EQ(tops(timeline().rowsOfType(0)), std::vector<int>({50, 95, 140, 185}));
    EXPECT_EQ(timeline().contentHeight(), 100 + 45 * 3 + 60);

    timeline().setDraggingType(7);
    EXPECT_EQ(tops(timeline().rowsOfType(0)), std::vector<int>({50, 95, 150, 205}));
    for (TrackControllerObject* row : timeline().rowsOfType(7)) EXPECT_EQ(row->rowRect().height(), 55);
    EXPECT_EQ(timeline().contentHeight(), 100 + 45 * 3 + 60 + 20);
    timeline().setDraggingType(0);
    EXPECT_EQ(tops(timeline().rowsOfType(0)), std::vector<int>({50, 95, 140, 185}));

    // Headers sit at their rows' tops with the rows' body heights.
    std::multiset<std::pair<int, int>> rows, headers;
    for (TrackControllerObject* row : timeline().rowsOfType(0)) {
        rows.emplace(static_cast<int>(row->rowRect().y()), row->height());
    }
    for (TrackSettingWidgetItem* header : headersOf()) headers.emplace(header->y(), header->height());
    EXPECT_EQ(headers, rows);
}

// Media rows' groups follow the audio groups, text rows' groups come last:
// later groups draw over earlier ones.
TEST_F(RowsTest, TheEngineGroupsFollowTheRowsKinds) {
    player(true);
    dropOnNewRow(1, video(), 0, 50);
    dropOnNewRow(3, QString(), 0, 50);
    dropOnNewRow(2, tone(), 0, 50);
    EXPECT_EQ(groupKinds(), std::vector<int>({2, 1, 3}));
    dropOnNewRow(7, QString(), 0, 50);
    dropOnNewRow(1, video(), 0, 50);
    EXPECT_EQ(groupKinds(), std::vector<int>({2, 1, 1, 7, 3})) << "a new top media row draws over the other";
    TrackControllerObject* topMedia = timeline().rowsOfType(1).front();
    EXPECT_EQ(topMedia->trackGroupIndex(), 2);
    for (int kind : {4, 5}) {
        Item* covering = dropOnNewRow(kind, QString(), 0, 50);
        EXPECT_TRUE(covering->trackObject()->groupUuid().empty()) << "filter and effect rows have no group";
    }
    EXPECT_EQ(groupKinds().size(), 5u);
}

// A shown row's body takes a clip; its gap makes a new row directly
// below; the area above the kind's block a new row on top; a hidden row's
// body never takes it; moving a row's only clip away removes the row and
// its group.
TEST_F(RowsTest, AClipIsPlacedByTheRowPartUnderThePoint) {
    player(true);
    Item* first = dropOnNewRow(3, QString(), 0, 25);
    TrackControllerObject* row = first->trackObject();
    ASSERT_EQ(tops(timeline().rowsOfType(3)), std::vector<int>({50}));

    Item* second = drop(3, QString(), bodyOf(row, 400), 25);
    EXPECT_EQ(second->trackObject(), row) << "the body";
    Item* third = drop(3, QString(), QPoint(400, 50 + 35 + 5), 25);
    ASSERT_EQ(timeline().rowsOfType(3).size(), 2u);
    EXPECT_EQ(timeline().rowsOfType(3).back(), third->trackObject()) << "the gap: a row below";
    EXPECT_EQ(groupKinds(), std::vector<int>({3, 3})) << "its group just under";
    EXPECT_EQ(third->trackObject()->trackGroupIndex(), 0);

    Item* fourth = drop(3, QString(), QPoint(400, 10), 25);
    EXPECT_EQ(timeline().rowsOfType(3).front(), fourth->trackObject()) << "above the block: a row on top";
    auto* unplaced = new TrackControllerObject(0, 3);
    timeline().insertRow(unplaced, QStringLiteral("{no such row}"), 1);
    EXPECT_EQ(timeline().rowsOfType(3).front(), unplaced) << "an unknown reference: on top, not nowhere";
    timeline().removeRow(unplaced->uuid());

    TrackControllerObject* hidden = second->trackObject();
    hidden->applyShown(false);
    Item* fifth = drop(3, QString(), bodyOf(hidden, 600), 25);
    EXPECT_NE(fifth->trackObject(), hidden);
    hidden->applyShown(true);

    const size_t rows = timeline().rowsOfType(3).size();
    const size_t groups = groupKinds().size();
    timeline().placeItemAt(third, bodyOf(row, 700));
    EXPECT_EQ(third->trackObject(), row);
    EXPECT_EQ(timeline().rowsOfType(3).size(), rows - 1) << "the emptied row goes";
    EXPECT_EQ(groupKinds().size(), groups - 1) << "with its group";
}

// The drop line: a kind without rows, a row's body and its widened gap.
TEST_F(RowsTest, TheDropLineShowsWhereTheClipWouldGo) {
    player(true);
    TrackCenterLine& line = *tracks().dropIndicator();
    line.showAt(QPoint(30, 60), 7);
    EXPECT_EQ(line.lineY(), 45) << "a sticker over an empty timeline";
    EXPECT_FALSE(line.hasStartMarker());
    line.showAt(QPoint(30, 100000), 7);
    EXPECT_EQ(line.lineY(), 45) << "below the scene, with no sticker row to look at";
    dropOnNewRow(3, QString(), 0, 25);
    dropOnNewRow(3, QString(), 0, 25);
    line.showAt(QPoint(0, 300), 7);
    EXPECT_EQ(line.lineY(), 135) << "a sticker under two text rows";
    EXPECT_TRUE(line.hasStartMarker());

    Item* media = dropOnNewRow(1, video(), 0, 25);
    TrackControllerObject* row = media->trackObject();
    ASSERT_EQ(row->rowRect().y(), 140);
    timeline().setDraggingType(1);
    const int top = static_cast<int>(row->rowRect().y());
    line.showAt(QPoint(30, top + 10), 1);
    EXPECT_EQ(line.lineY(), top + 25);
    line.showAt(QPoint(30, top + 55), 1);
    EXPECT_EQ(line.lineY(), top + 60) << "the middle of the 20-pixel gap";
    EXPECT_FALSE(line.showAtRow(row, QPoint(30, top + 10), 1)) << "the body in gap mode";
    EXPECT_EQ(line.lineY(), top + 60);
    row->applyShown(false);
    line.showAt(QPoint(30, top + 10), 1);
    EXPECT_NE(line.lineY(), top + 25) << "a hidden body never shows the line";
    line.showAt(QPoint(-1000, -1000), 0);
    EXPECT_EQ(line.lineY(), 0);
    EXPECT_FALSE(line.hasStartMarker());
}

// Hiding a row detaches its clips from the engine and drops the current
// clip; a new clip takes the row's volume, a moved clip keeps its own.
TEST_F(RowsTest, TheHeaderHidesARowAndSetsItsVolume) {
    player(true);
    Item* clip = dropOnNewRow(2, tone(), 0, 50);
    TrackControllerObject* row = clip->trackObject();
    timeline().selectItem(clip->uuid());
    ASSERT_EQ(timeline().currentItem(), clip);
    row->applyShown(false);
    EXPECT_EQ(timeline().currentItem(), nullptr);
    EXPECT_FALSE(clip->isCurrent());
    EXPECT_FALSE(clip->itemModel()->isEnabled());
    row->applyShown(true);
    EXPECT_TRUE(clip->itemModel()->isEnabled());

    auto* audio = dynamic_cast<AudioTrackItemModel*>(clip->itemModel());
    ASSERT_NE(audio, nullptr);
    TrackSettingWidgetItem* header = headersOf().front();
    header->findChild<CSlider*>()->setValue(30);
    EXPECT_EQ(audio->volume(), 30);
    Item* dropped = drop(2, tone(), bodyOf(row, 600), 25);
    EXPECT_EQ(dynamic_cast<AudioTrackItemModel*>(dropped->itemModel())->volume(), 30);

    Item* other = dropOnNewRow(2, tone(), 0, 25);
    EXPECT_EQ(dynamic_cast<AudioTrackItemModel*>(other->itemModel())->volume(), 100);
    timeline().placeItemAt(other, bodyOf(row, 900));
    EXPECT_EQ(dynamic_cast<AudioTrackItemModel*>(other->itemModel())->volume(), 100) << "moved, not new";
}

// Rows order their clips by start, equal starts in map order; a media clip
// is joined when the next one starts no later than its end less its
// transition.
TEST_F(RowsTest, ClipsSortByStartAndJoinAtTheirEnds) {
    player(true);
    Item* a = dropOnNewRow(1, video(), 0, 50);
    TrackControllerObject* row = a->trackObject();
    Item* b = drop(1, video(), bodyOf(row, 200), 50);     // frames 50 to 100: joined to a
    Item* c = drop(1, video(), bodyOf(row, 440), 50);     // frames 110 to 160: a gap after b
    Item* twin = drop(1, video(), bodyOf(row, 440), 50);  // the same start as c
    EXPECT_EQ(row->lastItem(), c->uuid() < twin->uuid() ? c : twin) << "equal starts: the map's first";
    const std::vector<TrackControllerItem*> sorted = row->itemsByStart();
    ASSERT_EQ(sorted.size(), 4u);
    EXPECT_EQ(sorted[0], a);
    EXPECT_EQ(sorted[1], b);
    EXPECT_EQ(row->nextItem(a->uuid()), b);
    EXPECT_EQ(row->nextItem(c->uuid()), nullptr) << "an equal start is not next";
    EXPECT_EQ(row->joinedItems(), std::vector<TrackControllerItem*>({a}));
}
