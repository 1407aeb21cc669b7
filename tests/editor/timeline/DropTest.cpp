#include <gtest/gtest.h>

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include "editor/model/AssetTrackItemModel.h"
#include "editor/timeline/TrackCenterLine.h"
#include "editor/timeline/TrackSettingListWidget.h"
#include "editor/timeline/TrackTransition.h"
#include "editor/widgets/DragData.h"
#include "tests/editor/model/ClipPackages.h"
#include "tests/editor/timeline/TimelineFixture.h"

using namespace KYZUVideoEngine::Cutbench;

namespace {

// Library drags arriving on the tracks view's viewport, as Qt hands them
// on, or over the header column, as it forwards them.
class DropTest : public kytest::TimelineFixture {
protected:
    void SetUp() override {
        TimelineFixture::SetUp();
        if (IsSkipped()) return;
        player(true);
    }

    std::unique_ptr<DragData> payload(int kind, const QString& path, int frames) {
        auto data = std::make_unique<DragData>();
        data->kind = kind;
        data->path = path;
        data->name = QStringLiteral("entry");
        data->durationFrames = frames;
        data->width = timeline().frameToPosition(frames);
        return data;
    }

    // Sends the event to the viewport; whether it was accepted.
    bool send(QEvent& event) {
        QApplication::sendEvent(tracks().viewport(), &event);
        return event.isAccepted();
    }
    bool enter(const QMimeData& data, QPoint at) {
        QDragEnterEvent event(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        return send(event);
    }
    bool moveOver(const QMimeData& data, QPoint at) {
        QDragMoveEvent event(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        return send(event);
    }
    bool dropAt(const QMimeData& data, QPoint at) {
        QDropEvent event(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        return send(event);
    }
    void leave() {
        QDragLeaveEvent event;
        send(event);
    }

    // The clip a drop added, null when none did.
    Item* added(const std::map<QString, Item*>& before) {
        for (const auto& entry : timeline().itemMap()) {
            if (!before.count(entry.first)) return entry.second;
        }
        return nullptr;
    }
};

}  // namespace

// The clip starts 15 pixels left of the pointer, never before 0, and at 0
// over the header column; the rows close their gaps after the drop.
TEST_F(DropTest, AClipLandsLeftOfThePointerOrAtTheStartFromTheHeaders) {
    struct Case {
        const char* what;
        int x;
        bool fromHeaders;
        qreal start;
    };
    const Case cases[] = {{"further in", 215, false, 200},
                          {"near the left edge", 10, false, 0},
                          {"over the header column", 300, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<DragData> data = payload(1, video(), 50);
        timeline().setDraggingType(1);
        const auto before = timeline().itemMap();
        const QPoint at(c.x, 20);
        if (c.fromHeaders) {
            // Through the column's viewport, as Qt delivers a drag over it:
            // without an accepted enter no drop would follow.
            QWidget* column = panel().headerList()->viewport();
            QDragEnterEvent entering(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(column, &entering);
            EXPECT_TRUE(entering.isAccepted());
            QDropEvent event(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(column, &event);
        } else {
            EXPECT_TRUE(enter(*data, at));
            EXPECT_TRUE(moveOver(*data, at));
            EXPECT_TRUE(dropAt(*data, at));
        }
        Item* clip = added(before);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->itemRect().x(), c.start);
        EXPECT_EQ(clip->contentType(), 1);
        EXPECT_EQ(clip->width(), data->width);
        EXPECT_EQ(timeline().draggingType(), 0);
        EXPECT_EQ(tracks().dropIndicator()->lineY(), 0) << "the drop hides the line";
    }
}

// Files dragged in from outside are no payload of ours: refused, no clip.
TEST_F(DropTest, AForeignPayloadIsRefusedAndMakesNoClip) {
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(video())});
    EXPECT_FALSE(enter(files, QPoint(100, 20)));
    EXPECT_FALSE(moveOver(files, QPoint(100, 20)));
    EXPECT_EQ(tracks().dropIndicator()->lineY(), 0);
    EXPECT_FALSE(dropAt(files, QPoint(100, 20)));
    QDragEnterEvent enteringHeaders(QPoint(100, 20), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(panel().headerList()->viewport(), &enteringHeaders);
    EXPECT_FALSE(enteringHeaders.isAccepted());
    QDropEvent overHeaders(QPoint(100, 20), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    emit panel().headerList()->signal_dropEvent(&overHeaders, false);
    EXPECT_FALSE(overHeaders.isAccepted());
    EXPECT_TRUE(timeline().itemMap().empty());
}

// A dragged clip shows the line while it moves; leaving hides it, and over
// the header column the line starts at the timeline's start.
TEST_F(DropTest, TheDropLineFollowsTheDragAndGoesWithALeave) {
    const std::unique_ptr<DragData> data = payload(3, QString(), 25);
    TrackCenterLine& line = *tracks().dropIndicator();
    EXPECT_TRUE(enter(*data, QPoint(200, 60)));
    EXPECT_TRUE(moveOver(*data, QPoint(200, 60)));
    EXPECT_GT(line.lineY(), 0);
    EXPECT_FALSE(line.hasStartMarker());
    leave();
    EXPECT_EQ(line.lineY(), 0);

    QDragMoveEvent overHeaders(QPoint(200, 60), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    emit panel().headerList()->signal_dragMoveEvent(&overHeaders, false);
    EXPECT_GT(line.lineY(), 0);
    EXPECT_TRUE(line.hasStartMarker());
    QDragLeaveEvent leaving;
    emit panel().headerList()->signal_dragLeaveEvent(&leaving, false);
    EXPECT_EQ(line.lineY(), 0);
}

// A transition drag shows the join boxes and is taken only over one;
// dropped on a join it gives the clip before it its transition and one
// block, anywhere else it is refused and adds nothing.
TEST_F(DropTest, ATransitionGoesOnTheJoinUnderTheDrop) {
    kytest::ClipPackages packages;
    Item* first = dropOnNewRow(1, video(), 0, 50);  // x 0 to 200
    Row* row = first->trackObject();
    drop(1, video(), bodyOf(row, 200), 50);
    const int middle = static_cast<int>(row->rowRect().y()) + 10;
    const std::unique_ptr<DragData> data = payload(6, packages.transition(), 25);
    TrackTransition& targets = *tracks().transitionTargets();

    EXPECT_TRUE(enter(*data, QPoint(600, middle)));
    EXPECT_TRUE(targets.isActive());
    EXPECT_EQ(targets.boxes().size(), 1u);
    EXPECT_FALSE(moveOver(*data, QPoint(600, middle))) << "no join there: refused while dragging";
    EXPECT_EQ(targets.target(), nullptr);
    EXPECT_FALSE(dropAt(*data, QPoint(600, middle)));
    EXPECT_FALSE(targets.isActive());
    EXPECT_TRUE(timeline().transitionItems().empty()) << "away from every join";
    auto* media = dynamic_cast<AssetTrackItemModel*>(first->itemModel());
    ASSERT_NE(media, nullptr);
    EXPECT_FALSE(media->hasTransition());

    EXPECT_TRUE(enter(*data, QPoint(200, middle)));
    EXPECT_TRUE(moveOver(*data, QPoint(200, middle)));
    EXPECT_EQ(targets.target(), first) << "the join under the pointer is highlighted";
    EXPECT_TRUE(dropAt(*data, QPoint(200, middle)));
    EXPECT_FALSE(targets.isActive());
    EXPECT_TRUE(media->hasTransition());
    EXPECT_EQ(timeline().transitionItems().size(), 1u);
    EXPECT_NE(timeline().transitionItemOf(first), nullptr);
    EXPECT_EQ(timeline().itemMap().size(), 2u) << "a transition makes no clip";
}

// At the editor's own zoom (about 6.7 pixels a second, a pixel nearly four
// frames) a drop two pixels past a clip's end lands on that end, at its
// exact time: no gap hides between the two, and a transition dragged over
// the join is taken there.
TEST_F(DropTest, ADropTwoPixelsPastAClipsEndStartsTheNewClipAtThatEnd) {
    ruler().setZoomLevel(9);
    timeline().relayoutItems();
    kytest::ClipPackages packages;
    Item* first = dropOnNewRow(1, video(), 0, 250);
    Row* row = first->trackObject();
    const int end = static_cast<int>(first->itemRect().right());
    const std::unique_ptr<DragData> data = payload(1, video(), 250);
    const auto before = timeline().itemMap();
    const QPoint pointer(end + 2 + 15, static_cast<int>(row->rowRect().y()) + 10);
    EXPECT_TRUE(enter(*data, pointer));
    EXPECT_TRUE(moveOver(*data, pointer));
    EXPECT_TRUE(dropAt(*data, pointer));
    Item* second = added(before);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(second->trackObject(), row);
    EXPECT_DOUBLE_EQ(second->itemModel()->startTime(), first->itemModel()->endTime());
    EXPECT_EQ(second->itemRect().left(), end);

    const std::unique_ptr<DragData> transition = payload(6, packages.transition(), 25);
    const QPoint join(end, static_cast<int>(row->rowRect().y()) + 10);
    EXPECT_TRUE(enter(*transition, join));
    EXPECT_TRUE(moveOver(*transition, join)) << "a join: taken";
    EXPECT_TRUE(dropAt(*transition, join));
    auto* media = dynamic_cast<AssetTrackItemModel*>(first->itemModel());
    ASSERT_NE(media, nullptr);
    EXPECT_TRUE(media->hasTransition());
    EXPECT_NE(timeline().transitionItemOf(first), nullptr);
}

// A drop snaps as a moved clip does: to the time pointer too, within 10
// pixels, and nowhere when nothing is in reach.
TEST_F(DropTest, ADropSnapsToTheTimePointerWithinReachOnly) {
    addContent(30.0);
    model().seekToFrame(100);
    timeline().setCurrentFramePosition(100);
    ASSERT_EQ(timeline().timePointerX(), 400);
    struct Case {
        const char* what;
        int landing;
        int startFrame;
    };
    const Case cases[] = {{"6 pixels short of the pointer", 394, 100}, {"20 pixels past it", 420, 105}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<DragData> data = payload(3, QString(), 25);
        const auto before = timeline().itemMap();
        const QPoint at(c.landing + 15, 20);
        EXPECT_TRUE(enter(*data, at));
        EXPECT_TRUE(dropAt(*data, at));
        Item* clip = added(before);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->itemModel()->startFrame(), c.startFrame);
    }
}

// An entry of a kind that no clip has is refused as a foreign payload is,
// on the tracks and over the header column, and makes nothing.
TEST_F(DropTest, APayloadOfAnUnknownKindIsRefusedLikeAForeignOne) {
    for (int kind : {0, 8, 99, -1}) {
        SCOPED_TRACE(kind);
        const std::unique_ptr<DragData> data = payload(kind, video(), 50);
        EXPECT_FALSE(enter(*data, QPoint(100, 20)));
        EXPECT_FALSE(moveOver(*data, QPoint(100, 20)));
        EXPECT_FALSE(dropAt(*data, QPoint(100, 20)));
        QDropEvent overHeaders(QPoint(100, 20), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        emit panel().headerList()->signal_dropEvent(&overHeaders, false);
        EXPECT_FALSE(overHeaders.isAccepted());
    }
    EXPECT_TRUE(timeline().itemMap().empty());
    EXPECT_TRUE(timeline().rowMap().empty());
}
