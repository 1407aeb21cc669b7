#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QImage>
#include <QSize>
#include <QStringList>

#include "Render/Edit/KYZUEditManager.h"
#include "Render/Edit/KYZUMediaTrack.h"
#include "Render/Edit/KYZUResource.h"
#include "Render/Edit/KYZUTrackGroup.h"
#include "editor/app/MainWindow.h"
#include "editor/model/EditManagerLock.h"
#include "editor/model/ProjectModel.h"
#include "editor/preview/GLVideoPlayer.h"
#include "editor/timeline/TrackControllerItem.h"
#include "editor/timeline/TrackControllerManager.h"
#include "editor/timeline/TrackControllerObject.h"
#include "editor/timeline/TrackItemData.h"
#include "editor/timeline/TrackTimeLineView.h"
#include "tests/support/TempDir.h"
#include "tests/support/editor/PlayerHarness.h"
#include "tests/support/editor/StandInCalls.h"
#include "tests/support/editor/TimelineRuler.h"

namespace kytest {

// The process-wide project model with a main window registered (its
// timeline real, at 4 pixels a frame, its viewer real with its player
// paused, the other panels stand-ins) and, on request, a preview player of
// the test's own in the viewer's place, shown on the test's display with a real
// engine; its handler records seeks, draws and the engine's creation, and
// its engine locks are recorded as "GLVideoPlayer::lockEditManager" and
// "GLVideoPlayer::unlockEditManager". Everything the model keeps is put
// back afterwards.
class ProjectModelFixture : public ::testing::Test {
protected:
    using ProjectModel = KYZUVideoEngine::Cutbench::ProjectModel;

    void SetUp() override {
        mWindow = std::make_unique<KYZUVideoEngine::Cutbench::MainWindow>();
        // The viewer's own player, registered and started by its reset,
        // stays paused: a test plays what it means to.
        if (KYZUVideoEngine::Cutbench::ProjectPreview* viewerPlayer = model().player()) viewerPlayer->pause();
        // 4 pixels a frame, whatever zoom level the main widget starts at.
        TimelineRuler::useFirstScale(
            *KYZUVideoEngine::Cutbench::TrackControllerManager::instance()->rulerView()->ruler());
        StandInCalls::clear();
    }

    void TearDown() override {
        ProjectModel* model = ProjectModel::instance();
        model->setEditResizer(nullptr);
        // Clips and rows go while their engine is there to take their tracks.
        KYZUVideoEngine::Cutbench::TrackControllerManager::instance()->selectItem(QString());
        KYZUVideoEngine::Cutbench::TrackControllerManager::instance()->removeAllRows();
        KYZUVideoEngine::Cutbench::TrackControllerManager::instance()->itemMap().clear();
        mClips.clear();
        model->setPlayer(nullptr);
        mPlayer.reset();
        model->setEditSize(QSize(1920, 1080));
        model->seekToFrame(0);
        mWindow.reset();
        StandInCalls::clear();
    }

    ProjectModel& model() { return *ProjectModel::instance(); }

    // A registered, paused player with a handler; with an engine, the first
    // render has made it at the model's edit size.
    KYZUVideoEngine::Cutbench::GLVideoPlayer& player(bool withEngine) {
        mPlayer = std::make_unique<KYZUVideoEngine::Cutbench::GLVideoPlayer>();
        mPlayer->setHandlerFactory([] { return new RecordingHandler(); });
        recordEngineLocks(*mPlayer);
        EXPECT_TRUE(showPlayer(*mPlayer)) << "the display gives the preview no GL context";
        model().setPlayer(mPlayer.get());
        mPlayer->reset();
        mPlayer->pause();
        if (withEngine) redrawAndWait(*mPlayer);
        StandInCalls::clear();
        return *mPlayer;
    }

    // A red still, seconds long, in a new group of the engine's project, so
    // that the project has frames to seek to.
    void addContent(double seconds) {
        addTrack(seconds);
        StandInCalls::clear();
    }
    void addTrack(double seconds) {
        KYZUVideoEngine::Cutbench::EditManagerLock lock(model());
        ASSERT_NE(lock.editManager(), nullptr);
        KYEdit::KYZUTrackGroup* group = lock.editManager()->addGroupAtIndex(0);
        const KYEdit::KYZUResource still(KYEdit::KYZUResourceTypeMediaFile,
                                         std::string(KY_FIXTURE_DIR) + "/editor_still.png");
        KYEdit::KYZUMediaTrack* track = lock.editManager()->createMediaTrack(still, seconds, nullptr);
        ASSERT_NE(track, nullptr);
        group->addTrackById(track->uuid(), 0.0);
    }

    // Selects a clip of the kind spanning [x, x + width) in timeline pixels
    // (4 a frame) with the time pointer at pointerX; its model is made from
    // the path, as a drop makes it.
    KYZUVideoEngine::Cutbench::TrackControllerItem* selectClip(int kind, int x, int width, int pointerX,
                                                               const QString& path = QString()) {
        KYZUVideoEngine::Cutbench::TrackItemData data;
        data.kind = kind;
        data.x = x;
        data.width = width;
        data.path = path;
        data.durationFrames = width / 4;
        mClips.push_back(std::make_unique<KYZUVideoEngine::Cutbench::TrackControllerItem>(data));
        KYZUVideoEngine::Cutbench::TrackControllerItem* clip = mClips.back().get();
        KYZUVideoEngine::Cutbench::TrackControllerManager* clips =
            KYZUVideoEngine::Cutbench::TrackControllerManager::instance();
        clips->itemMap()[clip->uuid()] = clip;
        clips->selectItem(clip->uuid());
        clips->setTimePointerX(pointerX);
        StandInCalls::clear();
        return clip;
    }

    // A new row of the kind on top of the timeline (with its engine group
    // for media, audio, text and sticker rows); the timeline owns it.
    KYZUVideoEngine::Cutbench::TrackControllerObject* addRow(int kind) {
        auto* row = new KYZUVideoEngine::Cutbench::TrackControllerObject(-1, kind);
        KYZUVideoEngine::Cutbench::TrackControllerManager::instance()->addRowOnTop(row);
        return row;
    }

    // A clip dropped on the row at the frame, lasting frames (the drop's
    // length for every kind), its model made as a drop makes it; the row
    // owns it.
    KYZUVideoEngine::Cutbench::TrackControllerItem* dropClip(
        KYZUVideoEngine::Cutbench::TrackControllerObject& row, const QString& path, int startFrame,
        int frames) {
        KYZUVideoEngine::Cutbench::TrackItemData data;
        data.kind = row.kind();
        data.x = startFrame * 4;
        data.width = frames * 4;
        data.path = path;
        data.durationFrames = frames;
        auto* clip = new KYZUVideoEngine::Cutbench::TrackControllerItem(data);
        row.addItem(clip);
        return clip;
    }

    // The times the project model's engine lock was taken since the last
    // clear.
    static int locks() { return StandInCalls::count(QStringLiteral("GLVideoPlayer::lockEditManager")); }
    static int unlocks() { return StandInCalls::count(QStringLiteral("GLVideoPlayer::unlockEditManager")); }

    // A still of one colour, width x height, written into the test's folder
    // under the name.
    QString still(int width, int height, const QString& name = QStringLiteral("still.png")) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::blue);
        const QString path = QString::fromStdString(mDir.path().string()) + "/" + name;
        image.save(path);
        return path;
    }

    // A media fixture made at build time.
    static QString fixture(const char* name) { return QString::fromUtf8(KY_FIXTURE_DIR) + "/" + name; }

    // The recorded calls without the renders they cause.
    static QStringList callsBut(const QString& prefix) {
        QStringList calls;
        for (const QString& call : StandInCalls::all()) {
            if (!call.startsWith(prefix)) calls << call;
        }
        return calls;
    }

    std::unique_ptr<KYZUVideoEngine::Cutbench::MainWindow> mWindow;
    std::unique_ptr<KYZUVideoEngine::Cutbench::GLVideoPlayer> mPlayer;
    std::vector<std::unique_ptr<KYZUVideoEngine::Cutbench::TrackControllerItem>> mClips;
    TempDir mDir;
};

}  // namespace kytest
