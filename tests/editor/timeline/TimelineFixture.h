#pragma once

#include <QApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMouseEvent>
#include <QPoint>
#include <QString>

#include "Render/Edit/KYZUEditManager.h"
#include "Render/Edit/KYZUTrackGroup.h"
#include "editor/app/MainWidget.h"
#include "editor/library/EachGroupWidget.h"
#include "editor/model/ItemModel.h"
#include "editor/timeline/TrackControllerItem.h"
#include "editor/timeline/TrackControllerManager.h"
#include "editor/timeline/TrackControllerObject.h"
#include "editor/timeline/TrackControllerWidget.h"
#include "editor/timeline/TrackGraphicsView.h"
#include "editor/timeline/TrackItemData.h"
#include "editor/timeline/TrackPainterTimeLine.h"
#include "editor/timeline/TrackTimeAxisLine.h"
#include "editor/timeline/TrackTimeLineView.h"
#include "tests/editor/model/ProjectModelFixture.h"

namespace kytest {

// The main window's timeline over the project model's engine, at 4 pixels
// a frame (25 frames a second) unless a test zooms.
class TimelineFixture : public ProjectModelFixture {
protected:
    using Item = KYZUVideoEngine::Cutbench::TrackControllerItem;
    using Row = KYZUVideoEngine::Cutbench::TrackControllerObject;

    KYZUVideoEngine::Cutbench::TrackControllerManager& timeline() {
        return *KYZUVideoEngine::Cutbench::TrackControllerManager::instance();
    }
    KYZUVideoEngine::Cutbench::TrackControllerWidget& panel() {
        return *mWindow->mainWidget()->timelinePanel();
    }
    KYZUVideoEngine::Cutbench::EachGroupWidget& column() { return *mWindow->mainWidget()->resourceColumn(); }
    KYZUVideoEngine::Cutbench::TrackGraphicsView& tracks() { return *panel().tracksView(); }
    KYZUVideoEngine::Cutbench::TrackPainterTimeLine& ruler() { return *panel().rulerView()->ruler(); }
    KYZUVideoEngine::Cutbench::TrackTimeAxisLine& pointer() { return *tracks().timePointer(); }

    // A clip dropped at the scene point as a library drop makes it, placed
    // by the timeline; it lasts frames (its width at the current scale).
    Item* drop(int kind, const QString& path, QPoint at, int frames) {
        KYZUVideoEngine::Cutbench::TrackItemData data;
        data.kind = kind;
        data.x = at.x();
        data.path = path;
        data.name = QStringLiteral("clip");
        data.durationFrames = frames;
        data.width = timeline().frameToX(frames);
        auto* item = new Item(data);
        timeline().placeItemAt(item, at);
        return item;
    }
    // A clip of the kind on a new row of its kind at the top of its block,
    // starting at the frame.
    Item* dropOnNewRow(int kind, const QString& path, int startFrame, int frames) {
        return drop(kind, path, QPoint(timeline().frameToX(startFrame), 0), frames);
    }

    static qreal middleOf(Item* clip) { return clip->itemRect().center().y(); }

    // The middle of the row's body.
    static QPoint bodyOf(Row* row, int x) {
        return QPoint(x, static_cast<int>(row->rowRect().y()) + row->height() / 2);
    }

    // The engine's groups as the kinds of the rows that own them, first
    // (drawn first) to last; 0 for a group no row owns.
    std::vector<int> groupKinds() {
        std::vector<int> kinds;
        for (KYEdit::KYZUTrackGroup* group : model().editManager()->groups()) {
            int kind = 0;
            for (const auto& entry : timeline().rowMap()) {
                if (entry.second->groupUuid() == group->uuid()) kind = entry.second->kind();
            }
            kinds.push_back(kind);
        }
        return kinds;
    }

    // A mouse event on the tracks view's viewport, with the buttons held.
    void mouse(QEvent::Type type, QPointF at, Qt::MouseButtons held = Qt::LeftButton) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, tracks().viewport()->mapToGlobal(at.toPoint()), button, held,
                          Qt::NoModifier);
        QApplication::sendEvent(tracks().viewport(), &event);
    }
    void press(QPointF at) { mouse(QEvent::MouseButtonPress, at); }
    void moveTo(QPointF at) { mouse(QEvent::MouseMove, at); }
    void release(QPointF at) { mouse(QEvent::MouseButtonRelease, at, Qt::NoButton); }
    void dragAlong(QPointF from, QPointF to) {
        press(from);
        moveTo(to);
        release(to);
    }

    // A drag of the payload entering, moving over and dropped on the tracks
    // view at the viewport's point, as Qt hands a drag on.
    void dragAndDrop(const QMimeData& data, QPoint at) {
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tracks().viewport(), &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tracks().viewport(), &move);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tracks().viewport(), &drop);
    }

    static QString video() { return fixture("clip_video_10s.mp4"); }
    static QString tone() { return fixture("clip_tone_10s.wav"); }
};

}  // namespace kytest
