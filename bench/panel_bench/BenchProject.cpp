/*
 * The constructor builds a window and a preview player, hands the player to the ProjectModel
 * singleton, then puts one row with one clip on the shared timeline and selects it. The destructor
 * takes this apart in roughly the opposite order. Model and timeline are reached through
 * instance(), so two of these projects alive at once would share one player slot and one set of
 * rows.
 */
#include "bench/panel_bench/BenchProject.h"

#include "editor/app/MainWindow.h"
#include "editor/helper/TrackContentType.h"
#include "editor/model/ProjectModel.h"
#include "editor/preview/GLVideoPlayer.h"
#include "editor/timeline/TrackControllerItem.h"
#include "editor/timeline/TrackControllerManager.h"
#include "editor/timeline/TrackControllerObject.h"
#include "editor/timeline/TrackItemData.h"
#include "tests/support/editor/PlayerHarness.h"

using namespace KYZUVideoEngine::Cutbench;

namespace kybench {

BenchProject::BenchProject(int kind) {
    ProjectModel* model = ProjectModel::instance();
    model->setEditSize(QSize(320, 180));
    mWindow = std::make_unique<MainWindow>();
    mPlayer = std::make_unique<GLVideoPlayer>();
    // The preview makes its engine on its own GL context, which it has only
    // once shown on a display.
    mShown = kytest::showPlayer(*mPlayer);
    model->setPlayer(mPlayer.get());
    mPlayer->reset();
    mPlayer->pause();
    // Without a display there is no redraw to wait for. The clip is still made, so callers have to
    // ask hasEngine() before measuring.
    if (mShown) kytest::redrawAndWait(*mPlayer);
    TrackControllerManager* manager = timeline();
    auto* row = new TrackControllerObject(-1, kind);
    manager->addRowOnTop(row);
    TrackItemData data;
    data.kind = kind;
    data.width = 1000;
    data.durationFrames = 250;
    data.path = kind == TrackContentSticker ? mPackages.sticker()
                                            : QString::fromUtf8(KY_FIXTURE_DIR) + "/clip_video_10s.mp4";
    auto* clip = new TrackControllerItem(data);
    row->addItem(clip);
    manager->selectItem(clip->uuid());
}

BenchProject::~BenchProject() {
    ProjectModel* model = ProjectModel::instance();
    // The selection goes first, so that it never names a clip whose row is gone.
    timeline()->selectItem(QString());
    timeline()->removeAllRows();
    // The model was given a raw pointer, which must be cleared before the player is destroyed.
    model->setPlayer(nullptr);
    mPlayer.reset();
    mWindow.reset();
}

bool BenchProject::hasEngine() const {
    return mShown && ProjectModel::instance()->editManager() != nullptr;
}

TrackControllerManager* BenchProject::timeline() const {
    return TrackControllerManager::instance();
}

}  // namespace kybench
