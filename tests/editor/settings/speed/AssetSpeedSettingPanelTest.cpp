/*
 * Drives the speed page through its slider, preset buttons and curve editor, and checks what
 * arrives in the clip's media track, on its timeline bar and at the player. The slider writes a
 * constant speed, while a preset or the editor's Done writes a curve, and each write is followed
 * by one redraw. In the page stack, index 1 holds the presets and index 2 the curve editor.
 * Redraws are counted as seeks in a shared call log, so a test clears that log just before the
 * action it measures.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <QAbstractSlider>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QStackedLayout>
#include <QTest>
#include <QWindow>

#include "Render/Edit/KYZUEditManager.h"
#include "Render/Edit/KYZUMediaTrack.h"
#include "editor/helper/TrackContentType.h"
#include "editor/model/AssetTrackItemModel.h"
#include "editor/settings/AssetCurvesSpeedWidget.h"
#include "editor/settings/AssetGeneralSpeedWidget.h"
#include "editor/settings/AssetSpeedSettingPanel.h"
#include "editor/settings/BesselCurveSettingView.h"
#include "editor/settings/BesselCurveSettingWidget.h"
#include "editor/widgets/CLabel.h"
#include "editor/widgets/CPushButton.h"
#include "editor/widgets/CateSelectorWidget.h"
#include "tests/editor/model/ProjectModelFixture.h"
#include "tests/support/editor/PlayerHarness.h"

using namespace KYZUVideoEngine::Cutbench;
using kytest::StandInCalls;

namespace {

using Points = QList<QPointF>;

// The speed page over a real engine, with a 10 s video clip selected.
class SpeedPage : public kytest::ProjectModelFixture {
protected:
    // The page gets a fixed size and is shown before any click, because clicks go through its
    // window and the curve test uses pixel positions. The spies and the clearing of the log come
    // last, so that nothing from the set-up is counted.
    void SetUp() override {
        ProjectModelFixture::SetUp();
        if (IsSkipped()) return;
        player(true);
        addContent(10.0);
        mPage = std::make_unique<AssetSpeedSettingPanel>();
        mPage->resize(500, 500);
        mPage->show();
        QApplication::processEvents();
        mClip = selectClip(TrackContentMedia, 0, 40, 0, video());
        // The helpers below use the media track without checking it, so a clip without one has to
        // stop the test here.
        ASSERT_NE(model(mClip)->mediaTrack(), nullptr);
        mPanelSignals = std::make_unique<QSignalSpy>(mPage.get(), &ScrollSettingPanel::signal_ValueChangged);
        mGeneralSignals = std::make_unique<QSignalSpy>(general(), &ScrollSettingPanel::signal_ValueChangged);
        StandInCalls::clear();
    }
    // The spies watch the page and its general part, so they go first, then the page, and last the
    // project it works on.
    void TearDown() override {
        mPanelSignals.reset();
        mGeneralSignals.reset();
        mPage.reset();
        ProjectModelFixture::TearDown();
    }

    static QString video() { return fixture("clip_video_10s.mp4"); }
    // Gives null for an item that is not a media clip. The callers use the result unchecked, so
    // they must pass media clips.
    static AssetTrackItemModel* model(TrackControllerItem* clip) {
        return dynamic_cast<AssetTrackItemModel*>(clip->itemModel());
    }
    AssetTrackItemModel& clip() { return *model(mClip); }
    AssetGeneralSpeedWidget* general() { return mPage->generalSpeedPage(); }
    AssetCurvesSpeedWidget* presets() { return mPage->curvesSpeedPage(); }
    BesselCurveSettingWidget* editor() { return mPage->curveEditor(); }
    QAbstractSlider* slider() { return general()->speedSlider(); }
    QString label() { return general()->labelForSlider(slider())->text(); }
    // The engine's seeks: only a redraw makes them here.
    static int redraws() { return StandInCalls::matching("GLVideoPlayerHandler::seek(").size(); }
    // The clip's bar has the clip's length and its source's.
    void expectBarFollowsClip() {
        EXPECT_EQ(mClip->width(), clip().durationFrames() * 4) << "the bar takes the new length";
        EXPECT_EQ(mClip->sourceWidth(), clip().sourceDurationFrames() * 4) << "and its source's";
    }

    // A click where the user would click: through the window, so that
    // whatever lies on top of the widget receives it.
    void clickOnScreen(QWidget* widget) {
        QWidget* window = widget->window();
        const QPoint at = widget->mapTo(window, widget->rect().center());
        // The event goes to the native window, and Qt finds the child on top at that point.
        // Clicking the widget directly would reach a button even through an overlay. The window
        // must have been shown, or it has no handle.
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
    }
    void choosePreset(int index) { clickOnScreen(presets()->presetButton(index)); }
    // Also the way back from the curve editor, as it brings the stack to index 1 again.
    void showPresetPage() { mPage->categorySelector()->setCurrentCate(1, true); }

    // The written curve's points (segment ends) as the engine keeps them.
    Points writtenCurve() {
        Points points;
        KYEdit::KYZUMediaTrack* track = clip().mediaTrack();
        // An empty list means that the clip runs at a constant speed. It then fails a comparison
        // with any real curve on the number of points.
        if (!track->hasSpeedCurve()) return points;
        const KYEdit::KYZUSegmentPath curve = track->speedCurve();
        for (const KYEdit::KYZUVec2& p : curve.points()) points << QPointF(p.x, p.y);
        return points;
    }
    // The segment ends of the editor's curve for the points.
    static Points curveOf(const Points& viewPoints) {
        BesselCurveSettingView view;
        view.setControlPoints(viewPoints);
        Points ends;
        // Neighbouring segments share a point, so the start of every segment plus the end of the
        // last one gives each point once: four segments give five points. The points must form at
        // least one segment, since the last one is read unconditionally.
        const auto segments = view.curveSegments();
        for (const auto& segment : segments) ends << segment[0];
        ends << segments.back()[3];
        return ends;
    }
    // The engine's path keeps floats.
    static ::testing::AssertionResult sameCurve(const Points& written, const Points& expected) {
        // The sizes are compared first, which also keeps the indexing below within both lists.
        if (written.size() != expected.size()) {
            return ::testing::AssertionFailure() << written.size() << " points, not " << expected.size();
        }
        for (int i = 0; i < written.size(); ++i) {
            const QPointF d = written[i] - expected[i];
            // The expected points are doubles and the written ones went through floats, so they
            // are compared with a small tolerance instead of for equality.
            if (std::abs(d.x()) > 1e-5 || std::abs(d.y()) > 1e-5) {
                return ::testing::AssertionFailure()
                       << "point " << i << " is (" << written[i].x() << ", " << written[i].y() << "), not ("
                       << expected[i].x() << ", " << expected[i].y() << ")";
            }
        }
        return ::testing::AssertionSuccess();
    }
    // The speed page writes and redraws without sending the value-changed signal, so both spies
    // have to stay empty even after successful edits.
    void expectNoPanelSignal() {
        EXPECT_EQ(mPanelSignals->count(), 0);
        EXPECT_EQ(mGeneralSignals->count(), 0);
    }

    std::unique_ptr<AssetSpeedSettingPanel> mPage;
    TrackControllerItem* mClip = nullptr;
    std::unique_ptr<QSignalSpy> mPanelSignals;
    std::unique_ptr<QSignalSpy> mGeneralSignals;
};

}  // namespace

TEST(AssetGeneralSpeedWidget, SpeedsLoadIntoTheSliderHeldToItsRange) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The slider counts in tenths and cuts the rest off: 2.57 gives 25.7 and so 25. Finite speeds
    // outside the range stop at 1 or 100, as 0.05 and 12 do. Values that are not finite become 10,
    // which is 1x, and this holds for negative infinity as well.
    const struct {
        float speed;
        int slider;
    } cases[] = {{0.1f, 1},    {2.57f, 25}, {10.0f, 100}, {12.0f, 100}, {0.05f, 1},
                 {1e30f, 100}, {-3.0f, 1},  {nan, 10},    {inf, 10},    {-inf, 10}};
    for (const auto& c : cases)
        EXPECT_EQ(AssetGeneralSpeedWidget::sliderValueOf(c.speed), c.slider) << c.speed;
}

TEST_F(SpeedPage, TheSliderWritesAConstantSpeedAndRedrawsOnce) {
    // The slider's value divided by ten is the speed, and the clip's ten seconds are divided by
    // that speed: 25 gives 2.5x and a length of 4 s. Every value differs from the one before it,
    // since a slider set to its present value would write nothing.
    const struct {
        int value;
        const char* text;
        float speed;
    } cases[] = {{25, "2.5x", 2.5f}, {1, "0.1x", 0.1f}, {100, "10x", 10.0f}, {10, "1x", 1.0f}};
    for (const auto& c : cases) {
        StandInCalls::clear();
        slider()->setValue(c.value);
        EXPECT_EQ(label(), QString::fromUtf8(c.text));
        EXPECT_FLOAT_EQ(clip().speed(), c.speed);
        EXPECT_NEAR(clip().duration(), 10.0 / c.speed, 0.05) << c.text;
        expectBarFollowsClip();
        EXPECT_EQ(redraws(), 1) << c.text;
        // Each lock taken for the write has to be released again, whatever speed was set.
        EXPECT_EQ(locks(), unlocks());
    }
    expectNoPanelSignal();
}

// The preview paused at frame 19 of a clip that is red for a second, then
// blue, the clip alone in the project: at 2x that frame comes from the blue
// second.
using SpeedPreview = kytest::ProjectModelFixture;

TEST_F(SpeedPreview, APausedPreviewRedrawsItsFrameAtTheNewSpeed) {
    model().setEditSize(QSize(64, 36));  // the clip's own size: it fills the frame
    player(true);
    AssetSpeedSettingPanel page;
    TrackControllerObject* row = addRow(TrackContentMedia);
    TrackControllerItem* clip = dropClip(*row, fixture("speed_red_then_blue.mp4"), 0, 50);
    TrackControllerManager::instance()->selectItem(clip->uuid());
    // The middle of the preview's picture, once the frame asked for is drawn.
    const auto centre = [this] {
        // Frames are drawn on another thread, so grabbing the picture without waiting could return
        // the one before.
        kytest::drainRenderThread(*mPlayer);
        const QImage shown = mPlayer->grabFramebuffer();
        return shown.pixelColor(shown.width() / 2, shown.height() / 2);
    };
    // At 1x frame 19 lies in the red second. At 2x the same place on the timeline shows what stood
    // at frame 38, which is in the blue one.
    model().seekToFrame(19);
    const QColor before = centre();
    EXPECT_GT(before.red(), 200) << before.name().toStdString();
    EXPECT_LT(before.blue(), 60) << before.name().toStdString();
    StandInCalls::clear();
    page.generalSpeedPage()->speedSlider()->setValue(20);
    // The whole list is compared: exactly one seek, and to the frame already shown, so the speed
    // change does not move the playhead.
    EXPECT_EQ(StandInCalls::matching("GLVideoPlayerHandler::seek("),
              QStringList{"GLVideoPlayerHandler::seek(19)"});
    const QColor after = centre();
    EXPECT_GT(after.blue(), 200) << after.name().toStdString();
    EXPECT_LT(after.red(), 60) << after.name().toStdString();
}

TEST_F(SpeedPage, EverySliderPositionReadsBackAsItself) {
    general()->updateSliderText(slider(), 50, QString());
    // Many tenths have no exact float, and the way back to the slider cuts off instead of
    // rounding. All hundred positions are therefore tried, so that a 7 written as 0.7 cannot come
    // back as 6.
    for (int value = 1; value <= 100; ++value) {
        slider()->setValue(value);
        // Puts the slider and its label out of step with the clip, so that the values checked
        // below can come only from the refresh reading the clip's speed.
        general()->updateSliderText(slider(), 50, QString());
        mPage->updateParamToModel();
        ASSERT_EQ(slider()->value(), value);
        ASSERT_EQ(label(), AssetGeneralSpeedWidget::speedText(value / 10.0f));
    }
    // The label and the slider treat a speed differently. For 2.57 the slider cuts to 25 while the
    // label rounds to 2.6x, and for 12 the slider stops at 100 while the label still tells the
    // true 12x.
    const struct {
        double speed;
        int slider;
        const char* text;
    } cases[] = {{2.57, 25, "2.6x"}, {12.0, 100, "12x"}, {0.05, 1, "0.1x"}};
    for (const auto& c : cases) {
        // Written straight to the track, since the page's slider cannot produce these speeds.
        clip().mediaTrack()->setSpeed(c.speed);
        StandInCalls::clear();
        mPage->updateParamToModel();
        EXPECT_EQ(slider()->value(), c.slider) << c.text;
        EXPECT_EQ(label(), QString::fromUtf8(c.text));
        EXPECT_EQ(redraws(), 0) << "a refresh writes nothing";
    }
}

TEST_F(SpeedPage, WithoutASelectedMediaClipOnlyTheLabelChanges) {
    // The text clip takes over the selection. The media clip still exists and is what clip()
    // returns, so a write that reached it would be noticed below.
    selectClip(TrackContentText, 100, 40, 100);
    slider()->setValue(30);
    EXPECT_EQ(label(), "3x");
    choosePreset(0);
    showPresetPage();
    choosePreset(3);
    EXPECT_EQ(redraws(), 0);
    EXPECT_FLOAT_EQ(clip().speed(), 1.0f);
    // Changing between the sub-pages is free of the selection; it is the writing that needs a
    // media clip.
    EXPECT_EQ(mPage->pageStack()->currentIndex(), 1);
    mPage->updateParamToModel();
    EXPECT_EQ(slider()->value(), 30) << "a clip of another kind is not read";
}

TEST_F(SpeedPage, AnUncoveredPresetAppliesItsCurveAtOnceAndTheCoveredOneOpensTheEditor) {
    showPresetPage();
    ASSERT_EQ(mPage->pageStack()->currentIndex(), 1);
    choosePreset(4);
    EXPECT_EQ(presets()->currentPreset(), 4);
    // Button 0 is the entry for no curve, so button 4 belongs to the point list 3. The same shift
    // by one holds for the other presets in these tests.
    EXPECT_TRUE(sameCurve(writtenCurve(), curveOf(BesselCurveSettingView().presetPoints(3))))
        << "bullet time's defaults";
    EXPECT_LT(clip().duration(), 9.0) << "faster than 1x over most of the clip";
    EXPECT_EQ(redraws(), 1);
    expectBarFollowsClip();
    EXPECT_EQ(mPage->pageStack()->currentIndex(), 1) << "the editor is prepared, not shown";

    StandInCalls::clear();
    // The first click laid the edit overlay over the chosen button, so a second click at the same
    // place hits the overlay. It opens the editor and writes nothing, hence no redraw.
    choosePreset(4);
    EXPECT_EQ(mPage->pageStack()->currentIndex(), 2) << "the overlay took the click";
    EXPECT_EQ(editor()->controlPoints(), BesselCurveSettingView().presetPoints(3));
    EXPECT_EQ(redraws(), 0);

    showPresetPage();
    StandInCalls::clear();
    choosePreset(1);
    // Five points are the ends of four segments. All of them lie at 1x, so the clip has a curve
    // and still keeps its ten seconds.
    EXPECT_EQ(writtenCurve().size(), 5);
    EXPECT_NEAR(clip().duration(), 10.0, 0.05) << "custom runs at 1x throughout";
    EXPECT_EQ(redraws(), 1);

    // The refresh shows the curve's average speed.
    choosePreset(6);
    mPage->updateParamToModel();
    EXPECT_EQ(slider()->value(), AssetGeneralSpeedWidget::sliderValueOf(clip().speed()));
    // The preset runs faster than 1x on average, so its slider value lies above 10, the place of
    // 1x.
    EXPECT_GT(slider()->value(), 10);
    expectNoPanelSignal();
}

TEST_F(SpeedPage, NoneWritesSpeedOneOnEveryClickAndHidesTheOverlay) {
    showPresetPage();
    choosePreset(2);
    ASSERT_TRUE(presets()->editOverlay()->isVisible());
    StandInCalls::clear();
    // The second click is not skipped although nothing is left to change: each click writes speed
    // 1 and redraws, which makes the two counted below.
    choosePreset(0);
    choosePreset(0);
    EXPECT_FALSE(presets()->editOverlay()->isVisible());
    EXPECT_FALSE(clip().mediaTrack()->hasSpeedCurve());
    EXPECT_FLOAT_EQ(clip().speed(), 1.0f);
    EXPECT_EQ(redraws(), 2);
    EXPECT_EQ(mPage->pageStack()->currentIndex(), 1);
}

TEST_F(SpeedPage, DoneWritesTheEditedCurveWhichThePresetThenKeeps) {
    showPresetPage();
    choosePreset(2);
    // The first click applies the preset, the second one lands on the overlay and opens the editor
    // on it.
    choosePreset(2);
    ASSERT_EQ(mPage->pageStack()->currentIndex(), 2);
    QWidget* plot = editor()->view()->viewport();
    // The press has to land on the preset's third control point to take hold of it. The position
    // is in the plot's own pixels and changes with the preset's defaults.
    QTest::mousePress(plot, Qt::LeftButton, {}, QPoint(172, 39));
    // The move is built by hand so that it carries the held left button, which marks it as a drag.
    QMouseEvent move(QEvent::MouseMove, QPoint(172, 150), plot->mapToGlobal(QPoint(172, 150)), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(plot, &move);
    QTest::mouseRelease(plot, Qt::LeftButton, {}, QPoint(172, 150));
    const Points edited = editor()->controlPoints();
    // The point follows the mouse from y 39 to y 150 and keeps its x of 172.
    ASSERT_EQ(edited[2], QPointF(172, 150));
    StandInCalls::clear();
    QTest::mouseClick(editor()->doneLabel(), Qt::LeftButton);
    EXPECT_EQ(mPage->pageStack()->currentIndex(), 1);
    EXPECT_TRUE(sameCurve(writtenCurve(), curveOf(edited)));
    EXPECT_EQ(redraws(), 1);
    EXPECT_EQ(presets()->editedPoints(), edited);

    // Another preset still has its own defaults, so the edit was stored for preset 2 and not for
    // all of them.
    choosePreset(3);
    EXPECT_TRUE(sameCurve(writtenCurve(), curveOf(BesselCurveSettingView().presetPoints(2))));
    choosePreset(2);
    EXPECT_TRUE(sameCurve(writtenCurve(), curveOf(edited))) << "the confirmed curve, not the defaults";
    choosePreset(2);
    EXPECT_EQ(editor()->controlPoints(), edited) << "and the editor opens on it";

    // A list the editor could not load stands for the defaults.
    showPresetPage();
    presets()->setEditedPoints({{8, 90}, {12, 90}, {330, 90}});
    // The list was stored for the current preset, 2. Leaving it and coming back makes the page
    // load that list, and both the written curve and the editor then show the defaults of button
    // 2, which are point list 1.
    choosePreset(3);
    choosePreset(2);
    EXPECT_TRUE(sameCurve(writtenCurve(), curveOf(BesselCurveSettingView().presetPoints(1))));
    choosePreset(2);
    EXPECT_EQ(editor()->controlPoints(), BesselCurveSettingView().presetPoints(1));
    expectNoPanelSignal();
}

TEST_F(SpeedPage, AnotherMediaClipKeepsThePresetPageAndTheSliderFollowsItsSpeed) {
    showPresetPage();
    choosePreset(6);
    TrackControllerItem* other = selectClip(TrackContentMedia, 400, 40, 400, video());
    // Set through the model and not the page, so the page learns of it at the refresh. The clip
    // has no curve, only a constant 4x, which reads as 40 on the slider.
    model(other)->setSpeed(4.0f);
    StandInCalls::clear();
    mPage->updateParamToModel();
    // The chosen preset is the page's own state and is not worked out from the clip, so it
    // outlives a change to another media clip.
    EXPECT_EQ(presets()->currentPreset(), 6);
    EXPECT_TRUE(presets()->editOverlay()->isVisible());
    EXPECT_EQ(mPage->pageStack()->currentIndex(), 1);
    EXPECT_EQ(slider()->value(), 40);
    EXPECT_EQ(label(), "4x");
    EXPECT_EQ(redraws(), 0);
}
