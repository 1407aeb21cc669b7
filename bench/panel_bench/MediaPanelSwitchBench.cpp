// A switch of the resource column to the media clip's setting panel (page
// 7): the panel brought to the front, its seven pages refreshed from the
// selected media clip of a real engine and the canvas editor chosen, then
// back to the library (page 15); beside the same two switches of a bare
// QStackedWidget between two empty widgets. Figures per switch to the panel
// and back, in milliseconds. The aim: under 16 ms.
#include <benchmark/benchmark.h>

#include <memory>

#include <QStackedWidget>

#include "bench/support/RatioReporter.h"
#include "bench/support/RawGLFrame.h"
#include "editor/app/MainWindow.h"
#include "editor/model/ProjectModel.h"
#include "editor/model/TrackContentType.h"
#include "editor/view/EachGroupWidget.h"
#include "editor/view/GLVideoPlayer.h"
#include "editor/view/TrackControllerItem.h"
#include "editor/view/TrackControllerManager.h"
#include "editor/view/TrackControllerObject.h"
#include "editor/view/TrackItemData.h"
#include "tests/support/LogCapture.h"

using namespace KYZUVideoEngine::Cutbench;

namespace {

// A real engine at 320 x 180 with a 10 s video clip selected and the time
// pointer inside it; everything goes again at the end.
class MediaClipProject {
public:
    MediaClipProject() {
        ProjectModel* model = ProjectModel::instance();
        model->setEditSize(QSize(320, 180));
        mWindow = std::make_unique<MainWindow>();
        mPlayer = std::make_unique<GLVideoPlayer>();
        model->setPlayer(mPlayer.get());
        mPlayer->reset();
        mPlayer->requestRedraw();
        TrackControllerManager* timeline = model->trackControllerManager();
        auto* row = new TrackControllerObject(-1, TrackContentMedia);
        timeline->addRowOnTop(row);
        TrackItemData data;
        data.kind = TrackContentMedia;
        data.width = 1000;
        data.durationFrames = 250;
        data.path = QString::fromUtf8(KY_FIXTURE_DIR) + "/clip_video_10s.mp4";
        auto* clip = new TrackControllerItem(data);
        row->addItem(clip);
        timeline->selectItem(clip->uuid());
        timeline->setTimePointerX(80);
    }
    ~MediaClipProject() {
        ProjectModel* model = ProjectModel::instance();
        model->trackControllerManager()->selectItem(QString());
        model->trackControllerManager()->removeAllRows();
        model->setPlayer(nullptr);
        mPlayer.reset();
        mWindow.reset();
    }
    bool hasEngine() const { return ProjectModel::instance()->editManager() != nullptr; }

private:
    std::unique_ptr<MainWindow> mWindow;
    std::unique_ptr<GLVideoPlayer> mPlayer;
};

void BM_MediaPanelSwitch(benchmark::State& state) {
    if (!kybench::ensureHeadlessContext()) return state.SkipWithError("no headless GL context");
    kytest::LogCapture quiet;
    MediaClipProject project;
    if (!project.hasEngine()) {
        state.SkipWithError("no engine on the headless context");
        return;
    }
    EachGroupWidget column;
    column.resize(700, 800);
    column.show();
    for (auto _ : state) {
        column.setCurrentPanel(7);
        column.setCurrentPanel(15);
    }
}

// The peer: the same two switches of a bare stack.
void BM_BareStackBackAndForth(benchmark::State& state) {
    QStackedWidget stack;
    auto* library = new QWidget;
    auto* other = new QWidget;
    stack.addWidget(library);
    stack.addWidget(other);
    stack.resize(550, 800);
    stack.show();
    for (auto _ : state) {
        stack.setCurrentWidget(other);
        stack.setCurrentWidget(library);
    }
}

BENCHMARK(BM_MediaPanelSwitch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareStackBackAndForth)->Unit(benchmark::kMillisecond);

const bool kRatiosRegistered = [] {
    kybench::RatioReporter::addRatio("media clip panel switch / bare stack switch", "BM_MediaPanelSwitch",
                                     "BM_BareStackBackAndForth");
    return true;
}();

}  // namespace
