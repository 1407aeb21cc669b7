#pragma once

#include <map>

#include <QSize>
#include <QString>

#include "editor/model/ProjectModel.h"
#include "editor/model/TrackContentType.h"
#include "editor/view/ScrollSettingPanel.h"
#include "editor/view/TrackControllerItem.h"
#include "editor/view/TrackControllerManager.h"
#include "tests/editor/model/ClipPackages.h"
#include "tests/editor/model/ProjectModelFixture.h"
#include "tests/support/editor/EngineState.h"
#include "tests/support/editor/StandInCalls.h"

namespace kytest {

// A project of a real engine (320 x 180, drawn by the preview stand-in)
// holding, on demand, a clip of every kind on a timeline row of its own,
// for the tests of what edits clips (setting pages, canvas, host): media
// (a 10 s video with sound), audio (a 10 s tone), text, sticker, filter
// and effect (both covering the first 10 s, so the media clip gets their
// package). select() makes one current as the timeline does. A page's
// changes can be routed as the panel host routes them (redraw at the
// current frame, then the canvas editor's refresh), and the redraws, pauses
// and canvas calls counted from the stand-ins' record.
class ClipKindsFixture : public ProjectModelFixture {
protected:
    using TrackControllerItem = KYZUVideoEngine::Cutbench::TrackControllerItem;

    void SetUp() override {
        ProjectModelFixture::SetUp();
        if (IsSkipped()) return;
        model().setEditSize(QSize(320, 180));
        player(true);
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
        model().trackControllerManager()->selectItem(item ? item->uuid() : QString());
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
        return StandInCalls::matching(QStringLiteral("GLVideoPlayer::seekAndRedraw")).size();
    }
    static int pauses() { return StandInCalls::count(QStringLiteral("GLVideoPlayer::pause")); }
    static int canvasCalls() { return StandInCalls::matching(QStringLiteral("EditorGraphicsView::")).size(); }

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
