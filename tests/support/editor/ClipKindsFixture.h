#pragma once

#include <map>

#include <QSize>
#include <QString>

#include "editor/app/MainWidget.h"
#include "editor/canvas/EditorControllerObject.h"
#include "editor/canvas/EditorGraphicsView.h"
#include "editor/canvas/EditorObject.h"
#include "editor/helper/TrackContentType.h"
#include "editor/model/ProjectModel.h"
#include "editor/model/TrackItemModel.h"
#include "editor/preview/BaseViewerWidget.h"
#include "editor/preview/DualVideoViewerWidget.h"
#include "editor/preview/GLVideoPlayer.h"
#include "editor/settings/ScrollSettingPanel.h"
#include "editor/timeline/TrackControllerItem.h"
#include "editor/timeline/TrackControllerManager.h"
#include "tests/editor/model/ClipPackages.h"
#include "tests/editor/model/ProjectModelFixture.h"
#include "tests/support/editor/EngineState.h"
#include "tests/support/editor/StandInCalls.h"

namespace kytest {

// A project of a real engine (320 x 180, drawn by the fixture's preview player)
// holding, on demand, a clip of every kind on a timeline row of its own,
// for the tests of what edits clips (setting pages, canvas, host): media
// (a 10 s video with sound), audio (a 10 s tone), text, sticker, filter
// and effect (both covering the first 10 s, so the media clip gets their
// package). select() makes one current as the timeline does. A page's
// changes can be routed as the panel host routes them (redraw at the
// current frame, then the canvas editor's refresh), and the redraws (the
// engine's seeks, which only a redraw makes here) and the player's pauses
// counted from the record, which the fixture's player writes.
class ClipKindsFixture : public ProjectModelFixture {
protected:
    using TrackControllerItem = KYZUVideoEngine::Cutbench::TrackControllerItem;

    void SetUp() override {
        ProjectModelFixture::SetUp();
        if (IsSkipped()) return;
        model().setEditSize(QSize(320, 180));
        // The pauses join the record, in order with the seeks.
        QObject::connect(&player(true), &KYZUVideoEngine::Cutbench::GLVideoPlayer::signal_pause,
                         [] { StandInCalls::record(QStringLiteral("GLVideoPlayer::signal_pause")); });
    }

    // The kind's clip, made on first use on a row of its own: frames long
    // from startFrame, from path (the kind's fixture or package when empty).
    TrackControllerItem* clip(int kind, int startFrame = 0, int frames = 250,
                              const QString& path = QString()) {
        auto found = mClipsByKind.find(kind);
        if (found != mClipsByKind.end()) return found->second;
        TrackControllerItem* made = addClip(kind, startFrame, frames, path);
        mClipsByKind[kind] = made;
        return made;
    }
    // A new clip of the kind on a new row, every time.
    TrackControllerItem* addClip(int kind, int startFrame, int frames, const QString& path = QString()) {
        return dropClip(*addRow(kind), path.isEmpty() ? defaultPath(kind) : path, startFrame, frames);
    }
    template <class Model>
    Model& modelOf(int kind) {
        return *dynamic_cast<Model*>(clip(kind)->itemModel());
    }

    // Makes the clip current (null: nothing selected); the record is cleared.
    void select(TrackControllerItem* item) {
        KYZUVideoEngine::Cutbench::TrackControllerManager::instance()->selectItem(item ? item->uuid()
                                                                                       : QString());
        StandInCalls::clear();
    }
    void selectKind(int kind) { select(kind ? clip(kind) : nullptr); }

    // What the host does with a page's change.
    void redrawOnChange(KYZUVideoEngine::Cutbench::ScrollSettingPanel& page) {
        QObject::connect(&page, &KYZUVideoEngine::Cutbench::ScrollSettingPanel::signal_ValueChangged, &page,
                         [] {
                             ProjectModel::instance()->refreshCurrentFrame();
                             ProjectModel::instance()->updateCanvasEditor();
                         });
    }
    static int redraws() {
        return StandInCalls::matching(QStringLiteral("GLVideoPlayerHandler::seek(")).size();
    }
    static int pauses() { return StandInCalls::count(QStringLiteral("GLVideoPlayer::signal_pause")); }
    // The canvas laid over the main window's preview.
    KYZUVideoEngine::Cutbench::EditorGraphicsView& canvas() {
        return *mWindow->mainWidget()->previewPanel()->viewerWidget()->editorView();
    }
    // What the canvas shows: its edit mode, its editor object and that
    // object's clip, and the frame's rectangle as the canvas last read it
    // from the clip.
    QString canvasState() {
        const KYZUVideoEngine::Cutbench::EditorControllerObject& controller = *canvas().controllerObject();
        const KYZUVideoEngine::Cutbench::EditorObject* shown = controller.editorObject();
        const QRectF frame = controller.boundingRect();
        return QStringLiteral("mode %1 editor %2 clip %3 frame %4,%5 %6x%7")
            .arg(canvas().editMode())
            .arg(reinterpret_cast<quintptr>(shown))
            .arg(reinterpret_cast<quintptr>(shown ? shown->model() : nullptr))
            .arg(frame.x())
            .arg(frame.y())
            .arg(frame.width())
            .arg(frame.height());
    }
    // Moves the clip behind the canvas's back (the frame keeps the place it
    // read while the clip stands unturned) and returns the frame's stale
    // rectangle: once the canvas reloads its editor from the clip, the frame
    // has another.
    // The clip whose frame the canvas shows in the mode (1 transform, 2
    // mask), null when it shows none or another mode.
    const KYZUVideoEngine::Cutbench::ItemModel* canvasClip(int mode) {
        const KYZUVideoEngine::Cutbench::EditorObject* shown = canvas().controllerObject()->editorObject();
        return shown && canvas().editMode() == mode ? shown->model() : nullptr;
    }
    QRectF moveBehindCanvas(KYZUVideoEngine::Cutbench::TrackItemModel& visual, QPointF topLeft) {
        visual.setPosition(topLeft);
        return canvas().controllerObject()->boundingRect();
    }

    QString engine() { return engineState(model().editManager()); }

    QString defaultPath(int kind) {
        using namespace KYZUVideoEngine::Cutbench;
        switch (kind) {
            case TrackContentMedia:
                return fixture("clip_video_10s.mp4");
            case TrackContentAudio:
                return fixture("clip_tone_10s.wav");
            case TrackContentSticker:
                return mPackages.sticker();
            case TrackContentFilter:
                return mPackages.filter();
            case TrackContentEffect:
                return mPackages.videoEffect();
            default:
                return QString();
        }
    }

    ClipPackages mPackages;
    std::map<int, TrackControllerItem*> mClipsByKind;
};

}  // namespace kytest
