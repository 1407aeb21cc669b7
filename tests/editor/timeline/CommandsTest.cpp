#include <gtest/gtest.h>

#include "editor/model/AssetTrackItemModel.h"
#include "editor/timeline/TrackKeyFrameItem.h"
#include "tests/editor/timeline/TimelineFixture.h"

using namespace KYZUVideoEngine::Cutbench;
using kytest::StandInCalls;

namespace {

// A clip's start, duration and in-point in frames.
struct Span {
    int start, duration, offset;
    bool operator==(const Span& o) const {
        return start == o.start && duration == o.duration && offset == o.offset;
    }
};

void PrintTo(const Span& s, std::ostream* out) {
    *out << "(" << s.start << ", " << s.duration << ", " << s.offset << ")";
}

// The tool bar's commands on the current clip, at 4 pixels a frame and 25
// frames a second.
class CommandsTest : public kytest::TimelineFixture {
protected:
    void SetUp() override {
        TimelineFixture::SetUp();
        if (IsSkipped()) return;
        player(true);
        addContent(30.0);
    }

    // The clip current, the project and the time pointer at the frame.
    void selectAt(Item* clip, int frame) {
        timeline().selectItem(clip->uuid());
        model().seekToFrame(frame);
        timeline().setCurrentFramePosition(frame);
    }

    static Span spanOf(Item* clip) {
        ItemModel* m = clip->itemModel();
        return {m->startFrame(), m->durationFrames(), m->sourceOffsetFrames()};
    }
    // The row's clips by start.
    static std::vector<Span> spansOf(TrackControllerObject* row) {
        std::vector<Span> out;
        for (TrackControllerItem* clip : row->itemsByStart()) out.push_back(spanOf(clip));
        return out;
    }
};

}  // namespace

// The key time counts from the material's time 0 on the timeline; one
// marker per time; nothing near an edge or on a clip without key frames.
TEST_F(CommandsTest, AKeyFrameIsStoredFromTheMaterialsStart) {
    Item* clip = dropOnNewRow(1, video(), 40, 100);
    ItemModel& media = *clip->itemModel();
    media.setSourceOffset(0.1);
    media.setStartTime(1.6);  // the material's time 0 at 1.5 s
    clip->updateFromModel();
    selectAt(clip, 50);
    EXPECT_EQ(timeline().addKeyFrameAtCurrentTime(), 500);
    EXPECT_EQ(timeline().addKeyFrameAtCurrentTime(), 500);
    EXPECT_EQ(clip->keyFrameItems().size(), 1u);
    EXPECT_EQ(clip->keyFrameItems().begin()->first, 500);

    struct Case {
        const char* what;
        int kind;
        int frame;
    };
    const Case cases[] = {
        {"1 frame after the start", 1, 41},
        {"1 frame before the end", 1, 139},
        {"an audio clip", 2, 60},
        {"a filter clip", 4, 60},
    };
    for (const Case& c : cases) {
        Item* target = c.kind == 1 ? clip : dropOnNewRow(c.kind, c.kind == 2 ? tone() : QString(), 40, 100);
        selectAt(target, c.frame);
        EXPECT_EQ(timeline().addKeyFrameAtCurrentTime(), -1) << c.what;
    }
}

// Split at t of a clip at s lasting d: t - s and d - (t - s), the second
// from t with its in-point t - s further on. Only strictly inside.
TEST_F(CommandsTest, ASplitCutsTheClipAtTheCurrentFrameOnly) {
    Item* clip = dropOnNewRow(1, video(), 25, 100);
    TrackControllerObject* row = clip->trackObject();
    for (int outside : {25, 125, 140}) {
        selectAt(clip, outside);
        timeline().splitCurrentItem();
        EXPECT_EQ(row->items().size(), 1u) << outside;
    }
    selectAt(clip, 60);
    timeline().splitCurrentItem();
    EXPECT_EQ(spansOf(row), std::vector<Span>({{25, 35, 0}, {60, 65, 35}}));
    EXPECT_EQ(timeline().currentItem(), clip);
    const std::vector<TrackControllerItem*> parts = row->itemsByStart();
    EXPECT_EQ(parts[1]->itemRect(), QRectF(240, row->rowRect().y(), 260, 50));
    EXPECT_FALSE(parts[1]->isCurrent());
}

// A freeze makes a 3-second still of frame t and moves the rest after it;
// an image does not freeze.
TEST_F(CommandsTest, AFreezeInsertsAThreeSecondStill) {
    Item* clip = dropOnNewRow(1, video(), 25, 100);
    TrackControllerObject* row = clip->trackObject();
    for (int outside : {25, 125}) {
        selectAt(clip, outside);
        timeline().freezeFrameAtCurrentTime();
        EXPECT_EQ(row->items().size(), 1u) << outside;
    }
    selectAt(clip, 60);
    timeline().freezeFrameAtCurrentTime();
    EXPECT_EQ(spansOf(row), std::vector<Span>({{25, 35, 0}, {60, 75, 0}, {135, 65, 35}}));
    const std::vector<TrackControllerItem*> parts = row->itemsByStart();
    EXPECT_TRUE(dynamic_cast<AssetTrackItemModel*>(parts[1]->itemModel())->hasFreezeFrame());
    EXPECT_FALSE(dynamic_cast<AssetTrackItemModel*>(parts[2]->itemModel())->hasFreezeFrame());

    Item* image = dropOnNewRow(1, fixture("clip_still_400x50.png"), 25, 100);
    selectAt(image, 60);
    timeline().freezeFrameAtCurrentTime();
    EXPECT_EQ(image->trackObject()->items().size(), 1u);
}

// Deleting a row's only clip takes the row and its engine group with it.
TEST_F(CommandsTest, DeletingARowsOnlyClipRemovesTheRowAndItsGroup) {
    Item* keep = dropOnNewRow(3, QString(), 0, 50);
    Item* clip = dropOnNewRow(3, QString(), 0, 50);
    const size_t groups = groupKinds().size();
    selectAt(clip, 10);
    StandInCalls::clear();
    column().setCurrentPanel(-1);
    timeline().deleteCurrentItem();
    EXPECT_EQ(timeline().currentItem(), nullptr);
    EXPECT_EQ(timeline().rowsOfType(3).size(), 1u);
    EXPECT_EQ(timeline().rowsOfType(3).front(), keep->trackObject());
    EXPECT_EQ(groupKinds().size(), groups - 1);
    EXPECT_EQ(timeline().itemMap().size(), 1u);
    EXPECT_EQ(column().currentPageIndex(), 15);
    timeline().deleteCurrentItem();
    EXPECT_EQ(timeline().itemMap().size(), 1u) << "nothing current, nothing deleted";
}

// A copy lands in a new row just above its clip's, its group just over the
// clip's, so that it draws on top.
TEST_F(CommandsTest, ACopyGetsANewRowJustAbove) {
    Item* top = dropOnNewRow(3, QString(), 0, 50);
    Item* clip =
        drop(3, QString(), QPoint(0, static_cast<int>(top->trackObject()->rowRect().bottom()) - 5), 50);
    ASSERT_EQ(timeline().rowsOfType(3).back(), clip->trackObject());
    const int below = clip->trackObject()->trackGroupIndex();
    selectAt(clip, 10);
    timeline().duplicateCurrentItem();
    ASSERT_EQ(timeline().rowsOfType(3).size(), 3u);
    TrackControllerObject* copyRow = timeline().rowsOfType(3)[1];
    ASSERT_EQ(copyRow->items().size(), 1u);
    Item* copy = copyRow->items().begin()->second;
    EXPECT_NE(copy, clip);
    EXPECT_EQ(spanOf(copy), spanOf(clip));
    EXPECT_EQ(copyRow->trackGroupIndex(), clip->trackObject()->trackGroupIndex() + 1);
    EXPECT_EQ(clip->trackObject()->trackGroupIndex(), below);
    EXPECT_EQ(timeline().currentItem(), clip);
}
