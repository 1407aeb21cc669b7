/*
 * Drops filter, transition and media tiles on the timeline and checks the clips, transitions or
 * refusals that result. Each test takes a tile's data, turns it into a payload with
 * DragStart::makePayload and passes that to the fixture's dragAndDrop, so no mouse drag has to
 * start in a panel. Results are read back from the timeline's maps, which start empty in each
 * test. The refusal test also routes UserNotice into a local list, so the sink must be cleared
 * before the next test.
 */
#include <gtest/gtest.h>

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>

#include "editor/helper/TrackContentType.h"
#include "editor/helper/UserNotice.h"
#include "editor/library/FilterPanel.h"
#include "editor/library/TransitionPanel.h"
#include "editor/model/AssetTrackItemModel.h"
#include "editor/panels/FilterList.h"
#include "editor/panels/TransitionList.h"
#include "editor/timeline/TrackTransition.h"
#include "editor/widgets/DragData.h"
#include "editor/widgets/DragStart.h"
#include "editor/widgets/ListWidgetItem.h"
#include "tests/editor/timeline/TimelineFixture.h"

using namespace KYZUVideoEngine::Cutbench;

namespace {

// The library panels' own tiles, their drag payloads dropped on the tracks
// view as Qt hands a drag on.
class LibraryDropTest : public kytest::TimelineFixture {
protected:
    // The base set-up may skip the test; the return then keeps the player from being made.
    void SetUp() override {
        TimelineFixture::SetUp();
        if (IsSkipped()) return;
        player(true);
    }

    // A failed ASSERT leaves a test early, past its own reset, and the sink would keep a reference
    // to a list that no longer exists.
    void TearDown() override {
        UserNotice::setSink({});
        TimelineFixture::TearDown();
    }

    // Compares ids with a map copied before the drop; null means that the drop made no clip.
    Item* added(const std::map<QString, Item*>& before) {
        for (const auto& entry : timeline().itemMap())
            if (!before.count(entry.first)) return entry.second;
        return nullptr;
    }
};

}  // namespace

// The clip lands 15 pixels left of the pointer, so 215 gives x 200, which is frame 50 at 4 pixels
// a frame; 125 frames at 25 a second are the five seconds.
TEST_F(LibraryDropTest, AFilterTileBecomesAFiveSecondFilterClipLeftOfThePointer) {
    FilterPanel filters;
    const AssetItemData tile = filters.list()->itemData(filters.list()->model()->index(1, 0));
    const std::unique_ptr<DragData> data = DragStart::makePayload(tile, DragStart::listViewStyle());
    timeline().setDraggingType(tile.kind);
    const auto before = timeline().itemMap();
    dragAndDrop(*data, QPoint(215, 20));
    Item* clip = added(before);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->contentType(), 4);
    EXPECT_EQ(clip->itemRect().x(), 200);
    EXPECT_EQ(clip->itemModel()->durationFrames(), 125);
}

TEST_F(LibraryDropTest, ATransitionTileGoesOnAClipsEndSpotOnlyAndStaysOneBlock) {
    Item* first = dropOnNewRow(1, video(), 0, 50);  // x 0 to 200
    Row* row = first->trackObject();
    // Starts where the first clip ends, since only abutting clips form a join; its target box
    // spans x 190 to 209.
    drop(1, video(), bodyOf(row, 200), 50);
    const int middle = static_cast<int>(row->rowRect().y()) + 10;
    TransitionPanel transitions;
    auto tileData = [&transitions](int index) {
        const auto* tile =
            qobject_cast<ListWidgetItem*>(transitions.list()->itemWidget(transitions.list()->item(index)));
        return DragStart::makePayload(tile->itemData(), DragStart::iconListStyle());
    };
    auto* media = dynamic_cast<AssetTrackItemModel*>(first->itemModel());
    ASSERT_NE(media, nullptr);

    // Well outside that box: the two clips together end at x 400.
    dragAndDrop(*tileData(1), QPoint(600, middle));
    EXPECT_FALSE(media->hasTransition()) << "between the spots nothing";
    dragAndDrop(*tileData(1), QPoint(200, middle));
    EXPECT_TRUE(media->hasTransition());
    EXPECT_FLOAT_EQ(media->transitionDuration(), 1.0f);
    // Another transition on the same join replaces the first, so the block count stays at one.
    dragAndDrop(*tileData(2), QPoint(200, middle));
    EXPECT_TRUE(media->hasTransition());
    EXPECT_EQ(timeline().transitionItems().size(), 1u);
    EXPECT_EQ(timeline().itemMap().size(), 2u) << "a transition makes no clip";
    EXPECT_FALSE(tracks().transitionTargets()->isActive());
}

// A library tile whose file went (moved, deleted) or broke since it was
// imported is refused when dropped, as an import refuses it: no clip, no
// row, one box naming the file and why, and a log line.
TEST_F(LibraryDropTest, ATileWhoseFileIsGoneOrBrokenIsRefusedWithTheImportsMessage) {
    struct Case {
        int kind;
        QString source;
        bool emptied;  // else deleted
        const char* name;
        const char* cause;
    };
    const Case cases[] = {
        {TrackContentMedia, video(), false, "gone.mp4", "文件不存在"},
        {TrackContentAudio, tone(), false, "gone.wav", "文件不存在"},
        {TrackContentMedia, video(), true, "emptied.mp4", "文件是空的"},
    };
    QStringList told;
    UserNotice::setSink([&told](QWidget* parent, const QString& title, const QString& text) {
        // The leading 1 or 0 records whether the box was given a parent widget.
        told << QStringLiteral("%1 %2\n%3").arg(parent != nullptr).arg(title, text);
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = QString::fromStdString(mDir.file(c.name));
        // Works on a copy, as the file is deleted or emptied below and the source is used again.
        ASSERT_TRUE(QFile::copy(c.source, path));
        // Made while the file is still readable, so the tile carries a real duration and only the
        // drop can find the damage.
        const AssetItemData tile(path, c.kind);
        EXPECT_GT(tile.durationFrames, 0);
        const std::unique_ptr<DragData> data = DragStart::makePayload(tile, DragStart::listViewStyle());
        if (c.emptied) {
            // Opening with Truncate is enough to empty the file, and leaving the block closes it
            // before the drop.
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        } else {
            ASSERT_TRUE(QFile::remove(path));
        }
        // Cleared for each case, so the comparison below also proves that exactly one box
        // appeared.
        told.clear();
        timeline().setDraggingType(c.kind);
        dragAndDrop(*data, QPoint(215, 20));
        EXPECT_TRUE(timeline().itemMap().empty());
        EXPECT_TRUE(timeline().rowsOfType(c.kind).empty());
        EXPECT_EQ(timeline().draggingType(), 0);
        EXPECT_EQ(told, QStringList({QString::fromUtf8("1 文件无法读取\n以下文件无法读取，没有加入：\n%1：%2")
                                         .arg(c.name, QString::fromUtf8(c.cause))}));
    }
    UserNotice::setSink({});

    // A readable tile still makes its clip.
    const AssetItemData tile(video(), TrackContentMedia);
    dragAndDrop(*DragStart::makePayload(tile, DragStart::listViewStyle()), QPoint(215, 20));
    EXPECT_EQ(timeline().itemMap().size(), 1u);
}
