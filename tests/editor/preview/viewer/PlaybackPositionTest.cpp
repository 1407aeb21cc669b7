#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <QLabel>
#include <QSignalSpy>
#include <QSlider>
#include <QStackedWidget>
#include <QTest>

#include "editor/app/CenterBarWidget.h"
#include "editor/helper/TimeText.h"
#include "editor/helper/TrackContentType.h"
#include "editor/library/EachGroupWidget.h"
#include "editor/library/StickerPanel.h"
#include "editor/library/TextPanel.h"
#include "editor/model/SoundClock.h"
#include "editor/panels/StickerList.h"
#include "editor/panels/TextList.h"
#include "editor/settings/AssetEditSettingPanel.h"
#include "editor/settings/AssetSettingPanel.h"
#include "editor/timeline/TrackPainterTimeLine.h"
#include "editor/timeline/TrackTimeAxisLine.h"
#include "editor/widgets/CImgButton.h"
#include "editor/widgets/CLabel.h"
#include "tests/editor/preview/viewer/ViewerFixture.h"
#include "tests/support/TempDir.h"
#include "tests/support/editor/ExportNotifier.h"

using namespace KYZUVideoEngine::Cutbench;
using kytest::fixture;

namespace {

constexpr int kRate = 25;
// The moving bar's clip: 100 frames, the bar's left edge at 3 pixels a
// frame of its 320, the bar 8 wide.
constexpr int kBarFrames = 100;
constexpr double kBarClipWidth = 320;
constexpr double kBarStep = 3;
constexpr double kBarWidth = 8;
// Where the resource column stands the media clip's setting panel.
constexpr int kMediaSettingPage = 7;
constexpr int kFreezeButton = 5;

class PlaybackPositionTest : public kytest::ViewerFixture {
protected:
    // The moving bar's clip dropped at the timeline's start, frame 0 shown.
    TrackControllerItem* dropBar() {
        const AssetItemData entry(fixture("viewer_moving_bar.mp4"), TrackContentMedia);
        EXPECT_EQ(entry.durationFrames, kBarFrames);
        TrackControllerItem* clip = dropEntry(entry, QPoint(10, 20));
        model().seekToFrame(0);
        settle();
        return clip;
    }

    // Waits for the render thread and for what it queued.
    void settle() {
        kytest::drainRenderThread(player());
        model().audioManager()->waitForAudioThread();
        QCoreApplication::processEvents();
    }

    // The frame the preview's picture shows, read from the bar across a row
    // near its top (clear of a text or a sticker in the middle); -1 when no
    // bar shows.
    int pictureFrame() {
        const QImage picture = player().grabFramebuffer();
        const int row = picture.height() / 25;
        int first = -1;
        int last = -1;
        for (int x = 0; x < picture.width(); ++x) {
            const QColor colour = picture.pixelColor(x, row);
            if (colour.red() < 200 || colour.green() < 200 || colour.blue() < 200) continue;
            if (first < 0) first = x;
            last = x;
        }
        if (first < 0) return -1;
        const double middle = (first + last + 1) / 2.0 * kBarClipWidth / picture.width();
        return static_cast<int>(std::lround((middle - kBarWidth / 2) / kBarStep));
    }

    // The time shown left of the total.
    std::string labelTime() {
        return panel().timeLabel()->text().section(QStringLiteral(" / "), 0, 0).toStdString();
    }
    std::string labelTotal() {
        return panel().timeLabel()->text().section(QStringLiteral(" / "), 1, 1).toStdString();
    }
    static std::string timeOf(int frame) { return formatFrameTime(frame, kRate, true, true).toStdString(); }

    // The picture, the time label, the timeline's pointer and ruler marker,
    // and the frame the project model redraws all stand at the frame.
    void expectShows(int frame, const std::string& after) {
        SCOPED_TRACE(after);
        EXPECT_EQ(pictureFrame(), frame);
        EXPECT_EQ(labelTime(), timeOf(frame));
        EXPECT_EQ(timeline().trackView()->timePointer()->pointerX(), timeline().frameToX(frame));
        EXPECT_EQ(timeline().rulerView()->ruler()->currentX(), timeline().frameToX(frame));
        EXPECT_EQ(model().currentFrame(), frame);
    }

    // The play button pressed, and pressed again once the frames played
    // reach the frame (or playback stops by itself).
    void playTo(int frame) {
        QSignalSpy drawn(player().renderer(), &GLVideoPlayerRenderer::frameRenderFinished);
        CPushButton& button = *panel().playButton();
        button.setCurrentStatus(1);
        ASSERT_TRUE(kytest::waitUntil(
            [&] {
                return !player().isPlaying() ||
                       (!drawn.isEmpty() && drawn.back().at(0).toLongLong() >= frame);
            },
            30000));
        if (player().isPlaying()) button.setCurrentStatus(0);
        settle();
    }

    // A user's press and release on the timeline's ruler at the frame.
    void pressRulerAt(int frame) {
        QWidget* ruler = timeline().rulerView()->viewport();
        const QPoint at(timeline().frameToX(frame), 10);
        QTest::mousePress(ruler, Qt::LeftButton, {}, at);
        QTest::mouseRelease(ruler, Qt::LeftButton, {}, at);
        settle();
    }

    // A user's click on the clip's bar.
    void clickClip(TrackControllerItem* clip) {
        QGraphicsView& tracks = *timeline().trackView();
        const QPoint at = tracks.mapFromScene(clip->itemRect().center());
        QTest::mouseClick(tracks.viewport(), Qt::LeftButton, {}, at);
        settle();
    }

    AssetSettingPanel& mediaPanel() {
        return *dynamic_cast<AssetSettingPanel*>(
            mWindow->mainWidget()->resourceColumn()->stack()->widget(kMediaSettingPage));
    }

    // The media edit page's opacity slider (the first of its percent rows
    // after scale and rotation) moved by a few steps, down from full and up
    // again by turns.
    void moveOpacity() {
        for (QSlider* slider : mediaPanel().editPage()->findChildren<QSlider*>()) {
            if (slider->maximum() != 100) continue;
            slider->setValue(slider->value() == 100 ? 93 : 100);
            settle();
            return;
        }
        ADD_FAILURE() << "no opacity slider";
    }

    // A library list's first entry that is no "add" tile, dropped on the
    // tracks right of the bar's clip.
    template <typename Panel>
    void dropFirstEntryOf(int stackIndex) {
        auto* panel =
            dynamic_cast<Panel*>(mWindow->mainWidget()->resourceColumn()->stack()->widget(stackIndex));
        ASSERT_NE(panel, nullptr);
        QAbstractItemModel* entries = panel->list()->model();
        for (int row = 0; row < entries->rowCount(); ++row) {
            const AssetItemData entry = panel->list()->itemData(entries->index(row, 0));
            if (entry.kind == 0 || entry.path.isEmpty()) continue;
            timeline().setDraggingType(entry.kind);
            ASSERT_NE(dropEntry(entry, QPoint(timeline().frameToX(kBarFrames) + 40, 20)), nullptr);
            settle();
            return;
        }
        ADD_FAILURE() << "no entry to drop";
    }
};

}  // namespace

// Played and paused, the preview keeps the frame it shows through what a
// user does next: a click on the clip, a slider, every tab of the clip's
// setting panel, a text and a sticker dropped; the time label, the
// timeline's pointer and the frame the project redraws say the same, and
// the next play goes on from there.
TEST_F(PlaybackPositionTest, APausedPictureStaysThroughClicksSlidersPagesAndDrops) {
    TrackControllerItem* clip = dropBar();
    ASSERT_NE(clip, nullptr);
    playTo(20);
    const int paused = pictureFrame();
    ASSERT_GE(paused, 20);
    ASSERT_LT(paused, kBarFrames - 1);
    expectShows(paused, "the pause");

    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"a click on the clip", [&] { clickClip(clip); }},
        {"the opacity slider", [&] { moveOpacity(); }},
        {"every tab of the media clip's panel",
         [&] {
             for (int tab = AssetSettingPanel::PageCount - 1; tab >= 0; --tab) {
                 emit mediaPanel().signal_optionChanged(tab);
                 settle();
             }
         }},
        {"a text dropped", [&] { dropFirstEntryOf<TextPanel>(1); }},
        {"a sticker dropped", [&] { dropFirstEntryOf<StickerPanel>(2); }},
    };
    for (const auto& [name, step] : steps) {
        step();
        expectShows(paused, "after " + name);
    }

    QSignalSpy drawn(player().renderer(), &GLVideoPlayerRenderer::frameRenderFinished);
    playTo(paused + 1);
    ASSERT_FALSE(drawn.isEmpty());
    EXPECT_GT(drawn.first().at(0).toLongLong(), paused) << "play goes on from the pointer";
    EXPECT_LE(drawn.first().at(0).toLongLong(), paused + 5);
}

// However playback stopped (a pause after a seek on the ruler, the end of
// the project, an export after a pause), an edit then redraws the frame
// shown, where the pointer stands.
TEST_F(PlaybackPositionTest, AnEditAfterASeekTheEndOrAnExportRedrawsTheFrameShown) {
    TrackControllerItem* clip = dropBar();
    ASSERT_NE(clip, nullptr);
    clickClip(clip);
    kytest::ExportNotifier exports(player());
    player().setNotifier(&exports);
    kytest::TempDir folder;

    pressRulerAt(30);
    expectShows(30, "a seek on the ruler");
    playTo(45);
    const int afterSeek = pictureFrame();
    ASSERT_GT(afterSeek, 30);
    moveOpacity();
    expectShows(afterSeek, "a play after the seek, paused, and an edit");

    // An export cancelled early has drawn its own first frames meanwhile.
    exports.cancelAt = 10;
    EXPECT_FALSE(kytest::exportAndWait(player(), QString::fromStdString(folder.file("cancelled.mp4"))));
    settle();
    moveOpacity();
    expectShows(afterSeek, "an export and an edit");

    playTo(kBarFrames);
    ASSERT_TRUE(kytest::waitUntil([&] { return !player().isPlaying(); }, 30000)) << "playback ends";
    settle();
    EXPECT_EQ(labelTime(), timeOf(kBarFrames));
    EXPECT_EQ(timeline().trackView()->timePointer()->pointerX(), timeline().frameToX(kBarFrames));
    moveOpacity();
    EXPECT_EQ(pictureFrame(), kBarFrames - 1) << "the last frame";
    EXPECT_EQ(labelTime(), timeOf(kBarFrames)) << "told as the total";
    EXPECT_EQ(model().currentFrame(), kBarFrames);
    player().setNotifier(nullptr);
}

// While playing, the picture shows the frame where the sound stands: it
// waits while the sound stands still, and when the sound is far ahead (the
// machine could not draw in time) it goes there at once, the frames between
// skipped; the label and the pointer follow it, and a pause keeps it.
TEST_F(PlaybackPositionTest, ThePlayingPictureFollowsTheSoundAndSkipsWhatCameTooLate) {
    TrackControllerItem* clip = dropBar();
    ASSERT_NE(clip, nullptr);
    SoundClock sound;
    player().setSoundToFollow(&sound);
    const uint64_t output = sound.begin();
    // What the sound's output has heard, and nothing more held.
    auto heard = [&](double seconds) {
        SoundClock::Tick tick;
        tick.played = seconds;
        tick.written = seconds;
        sound.publish(output, tick, std::chrono::steady_clock::now());
    };
    QSignalSpy drawn(player().renderer(), &GLVideoPlayerRenderer::frameRenderFinished);
    // The frames drawn until the picture came to rest at the frame given (or
    // at none: -1): the ticks of a third of a second more draw nothing.
    auto drawnAtRest = [&](int last) {
        if (last >= 0) {
            kytest::waitUntil([&] { return !drawn.isEmpty() && drawn.back().at(0).toLongLong() >= last; },
                              10000);
        }
        QTest::qWait(300);
        settle();
        std::vector<long long> frames;
        for (const QList<QVariant>& call : drawn) frames.push_back(call.at(0).toLongLong());
        drawn.clear();
        return frames;
    };
    heard(0);
    const uint64_t skippedBefore = player().skippedFrames();
    panel().playButton()->setCurrentStatus(1);
    ASSERT_TRUE(player().isPlaying());
    EXPECT_EQ(drawnAtRest(-1), std::vector<long long>()) << "frame 0 shows, the sound stands at it";
    EXPECT_EQ(pictureFrame(), 0);

    struct Step {
        double seconds;
        int frame;
    };
    for (const Step& step : {Step{1.0, 25}, Step{3.0, 75}}) {
        SCOPED_TRACE(step.seconds);
        heard(step.seconds);
        EXPECT_EQ(drawnAtRest(step.frame), std::vector<long long>({step.frame}));
        EXPECT_EQ(pictureFrame(), step.frame);
        EXPECT_EQ(labelTime(), timeOf(step.frame));
        EXPECT_EQ(timeline().trackView()->timePointer()->pointerX(), timeline().frameToX(step.frame));
    }
    EXPECT_EQ(player().skippedFrames() - skippedBefore, 24u + 49u);
    panel().playButton()->setCurrentStatus(0);
    settle();
    expectShows(75, "the pause");
    player().setSoundToFollow(nullptr);
}

// A freeze frame lengthens the project by its still: the viewer's total
// tells it at once.
TEST_F(PlaybackPositionTest, AFreezeFrameShowsTheLongerProjectsTotalAtOnce) {
    TrackControllerItem* clip = dropBar();
    ASSERT_NE(clip, nullptr);
    pressRulerAt(40);
    clickClip(clip);
    EXPECT_EQ(labelTotal(), timeOf(kBarFrames));
    CImgButton* freeze = mWindow->mainWidget()->toolBar()->toolButton(kFreezeButton);
    ASSERT_NE(freeze, nullptr);
    // A click as the user makes it: on the button's cover.
    ASSERT_NE(freeze->findChild<CLabel*>(), nullptr);
    QTest::mouseClick(freeze->findChild<CLabel*>(), Qt::LeftButton);
    settle();
    ASSERT_EQ(timeline().itemMap().size(), 3u) << "the clip, its still and the rest";
    EXPECT_EQ(labelTotal(), timeOf(kBarFrames + 3 * kRate));
    expectShows(40, "the freeze");
}

namespace {

// Projects whose sound runs on past their last picture, so that the
// project is as long as the sound: a clip whose sound is 2 s longer than
// its pictures, and a 10 s song under the 4 s bar's clip. Past the
// pictures the preview shows the clip's last one, or black (-1).
struct SoundPastThePictures {
    std::string name;
    const char* clip;
    const char* song;
    int frames;
    int lastPicture;
};

void PrintTo(const SoundPastThePictures& project, std::ostream* out) {
    *out << project.name;
}

class PlaybackPastThePicturesTest : public PlaybackPositionTest,
                                    public ::testing::WithParamInterface<SoundPastThePictures> {};

}  // namespace

INSTANTIATE_TEST_SUITE_P(
    Projects, PlaybackPastThePicturesTest,
    ::testing::Values(SoundPastThePictures{"LongerSound", "viewer_bar_long_sound.mp4", nullptr, 125, 74},
                      SoundPastThePictures{"LongerSong", "viewer_moving_bar.mp4", "clip_tone_10s.wav", 250,
                                           -1}),
    [](const ::testing::TestParamInfo<SoundPastThePictures>& info) { return info.param.name; });

// Played on within the stretch of sound alone, the label and the pointer go
// along with the sound; however the end is reached (played to, a press on
// the ruler, the forward button while paused), both tell the project's end.
TEST_P(PlaybackPastThePicturesTest, TheLabelAndThePointerTellThePlayPosition) {
    const SoundPastThePictures& project = GetParam();
    ASSERT_NE(dropEntry(AssetItemData(fixture(project.clip), TrackContentMedia), QPoint(10, 20)), nullptr);
    if (project.song) {
        timeline().setDraggingType(TrackContentAudio);
        ASSERT_NE(dropEntry(AssetItemData(fixture(project.song), TrackContentAudio), QPoint(10, 80)),
                  nullptr);
    }
    model().seekToFrame(0);
    settle();
    const int end = project.frames;
    ASSERT_EQ(labelTotal(), timeOf(end));

    pressRulerAt(end - 2 * kRate);
    playTo(end - kRate);
    const int paused = model().currentFrame();
    ASSERT_GE(paused, end - kRate);
    ASSERT_LT(paused, end);
    EXPECT_EQ(labelTime(), timeOf(paused));
    EXPECT_EQ(timeline().trackView()->timePointer()->pointerX(), timeline().frameToX(paused));
    EXPECT_EQ(pictureFrame(), project.lastPicture);

    const std::vector<std::pair<std::string, std::function<void()>>> ways = {
        {"played to the end",
         [&] {
             playTo(end);
             ASSERT_TRUE(kytest::waitUntil([&] { return !player().isPlaying(); }, 30000));
             settle();
         }},
        {"a press on the ruler at the end",
         [&] {
             pressRulerAt(kRate);
             pressRulerAt(end);
         }},
        {"the forward button",
         [&] {
             pressRulerAt(end - 2 * kRate);
             panel().forwardBtnEvent();
             settle();
         }},
    };
    for (const auto& [name, reach] : ways) {
        SCOPED_TRACE(name);
        reach();
        EXPECT_EQ(labelTime(), timeOf(end));
        EXPECT_EQ(timeline().trackView()->timePointer()->pointerX(), timeline().frameToX(end));
        EXPECT_EQ(model().currentFrame(), end);
        EXPECT_EQ(pictureFrame(), project.lastPicture);
    }
}
