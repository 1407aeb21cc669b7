#include <gtest/gtest.h>

#include <functional>

#include <QTest>

#include "editor/app/CenterBarWidget.h"
#include "editor/app/MainWidget.h"
#include "editor/model/AssetTrackItemModel.h"
#include "editor/widgets/CImgButton.h"
#include "editor/widgets/CLabel.h"
#include "tests/editor/model/ProjectModelFixture.h"

using namespace KYZUVideoEngine::Cutbench;

namespace {

// The statuses of tool buttons 1 to 5.
std::vector<int> statuses(MainWindow& window) {
    std::vector<int> seen;
    for (int id = 1; id <= 5; ++id)
        seen.push_back(window.mainWidget()->toolBar()->toolButton(id)->currentStatus());
    return seen;
}

// A click as the user makes it: on the button's cover.
void clickOn(CImgButton* button) {
    QTest::mouseClick(button->findChild<CLabel*>(), Qt::LeftButton);
}

}  // namespace

using ToolButtons = kytest::ProjectModelFixture;

// The clip spans x 100 to 300 (frames 25 to 75 at 4 pixels a frame); split
// needs the pointer 2 frames (8 pixels) inside both edges.
TEST_F(ToolButtons, TheButtonsFollowTheSelectedClipAndTheTimePointer) {
    struct Case {
        const char* what;
        int kind;  // 0: nothing selected
        int pointerX;
        std::vector<int> buttons;
    };
    const Case cases[] = {
        {"nothing selected", 0, 150, {0, 0, 0, 0, 0}},
        {"an audio clip under the pointer", 2, 150, {1, 1, 1, 0, 0}},
        {"the pointer 1 frame into the clip", 2, 104, {1, 0, 1, 0, 0}},
        {"the pointer 2 frames into the clip", 2, 108, {1, 1, 1, 0, 0}},
        {"the pointer 1 frame before the clip's end", 2, 296, {1, 0, 1, 0, 0}},
        {"the pointer after the clip", 2, 400, {1, 0, 1, 0, 0}},
        {"a filter clip under the pointer", 4, 150, {1, 1, 1, 0, 0}},
        {"a media clip without material under the pointer", 1, 150, {1, 1, 1, 1, 0}},
        {"a text clip under the pointer", 3, 150, {1, 1, 1, 1, 0}},
        {"a sticker clip under the pointer", 7, 150, {1, 1, 1, 1, 0}},
        {"a sticker clip 1 frame under the pointer", 7, 104, {1, 0, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        // Every button on first, so that each case shows what it turns off.
        for (int id = 1; id <= 5; ++id) model().setToolButtonEnabled(id, true);
        TrackControllerManager::instance()->selectItem(QString());
        if (c.kind != 0) selectClip(c.kind, 100, 200, c.pointerX);
        model().updateToolButtons();
        EXPECT_EQ(statuses(*mWindow), c.buttons) << c.what;
    }
}

// Key frames: a media clip's, frozen or not; freeze frames: a media
// clip's unless it is frozen, and only a video freezes.
TEST_F(ToolButtons, AMediaClipsKeyFrameAndFreezeButtonsFollowItsMaterial) {
    player(true);
    struct Case {
        const char* what;
        QString path;
        bool frozen;
        int pointerX;
        std::vector<int> buttons;
    };
    const Case cases[] = {
        {"a still", still(64, 36), false, 150, {1, 1, 1, 1, 0}},
        {"a video", fixture("clip_video_10s.mp4"), false, 150, {1, 1, 1, 1, 1}},
        {"a frozen video", fixture("clip_video_10s.mp4"), true, 150, {1, 1, 1, 1, 0}},
        {"a video 1 frame under the pointer", fixture("clip_video_10s.mp4"), false, 104, {1, 0, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        for (int id = 1; id <= 5; ++id) model().setToolButtonEnabled(id, true);
        TrackControllerItem* clip = selectClip(1, 100, 200, c.pointerX, c.path);
        auto* media = dynamic_cast<AssetTrackItemModel*>(clip->itemModel());
        ASSERT_NE(media->mediaTrack(), nullptr) << c.what;
        if (c.frozen) media->setFreezeTime(40);
        model().updateToolButtons();
        EXPECT_EQ(statuses(*mWindow), c.buttons) << c.what;
    }
}

TEST_F(ToolButtons, OnlyTheFiveIdsReachTheBar) {
    for (const int id : {0, 6, -1}) model().setToolButtonEnabled(id, true);
    EXPECT_EQ(statuses(*mWindow), std::vector<int>({0, 0, 0, 0, 0}));
    model().setToolButtonEnabled(5, true);
    EXPECT_EQ(statuses(*mWindow), std::vector<int>({0, 0, 0, 0, 1}));
}

// A click on a button that is on runs its command on the timeline's
// current clip; a click on one that is off does nothing.
TEST_F(ToolButtons, AClickOnAButtonThatIsOnRunsItsCommand) {
    player(true);
    addContent(30.0);
    TrackControllerManager& timeline = *TrackControllerManager::instance();
    TrackControllerObject* row = addRow(1);
    TrackControllerItem* clip = dropClip(*row, fixture("clip_video_10s.mp4"), 25, 100);
    timeline.selectItem(clip->uuid());
    const auto pointAt = [&](int frame) {
        model().seekToFrame(frame);
        timeline.setCurrentFramePosition(frame);
    };
    struct Case {
        const char* what;
        int id;
        int frame;
        std::function<size_t()> count;
        size_t before, after;
    };
    const Case cases[] = {
        {"key frame", 4, 60, [&] { return clip->keyFrameItems().size(); }, 0, 1},
        {"split", 2, 60, [&] { return row->items().size(); }, 1, 2},
        {"freeze", 5, 40, [&] { return row->items().size(); }, 2, 4},
        {"copy", 3, 40, [&] { return timeline.rowsOfType(1).size(); }, 1, 2},
        {"delete", 1, 40, [&] { return timeline.itemMap().size(); }, 5, 4},
    };
    CenterBarWidget& bar = *mWindow->mainWidget()->toolBar();
    for (const Case& c : cases) {
        pointAt(c.frame);
        model().setToolButtonEnabled(c.id, false);
        clickOn(bar.toolButton(c.id));
        EXPECT_EQ(c.count(), c.before) << c.what << " while off";
        model().setToolButtonEnabled(c.id, true);
        clickOn(bar.toolButton(c.id));
        EXPECT_EQ(c.count(), c.after) << c.what;
    }
}
