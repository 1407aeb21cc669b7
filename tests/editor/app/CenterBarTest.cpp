/*
 * Tests the bar on its own, with no timeline behind it: the status of its tool buttons, the bounds
 * and steps of its zoom, and its deafness to the wheel. Each test builds a fresh bar, so the zoom
 * starts at 1 and no status carries over. Signal spies are set up or cleared after the preparing
 * calls, so that they count only what the step under test emits.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include "editor/app/CenterBarWidget.h"
#include "editor/widgets/CImgButton.h"
#include "editor/widgets/CLabel.h"
#include "editor/widgets/CSlider.h"

using namespace KYZUVideoEngine::Cutbench;

namespace {

// A click as the user makes it: on the button's cover.
void click(CImgButton* button) {
    CLabel* cover = button->findChild<CLabel*>();
    // A fatal check in a helper leaves only the helper: the test is marked failed but runs on.
    ASSERT_NE(cover, nullptr);
    QTest::mouseClick(cover, Qt::LeftButton);
}

}  // namespace

// What the commands do to the timeline: ToolButtons (tests/editor/model).
TEST(CenterBar, AToolButtonIsSwitchedOnOnceAndAClickKeepsItsStatus) {
    CenterBarWidget bar;
    for (int id = 1; id <= 5; ++id) {
        CImgButton* button = bar.toolButton(id);
        EXPECT_EQ(button->currentStatus(), 0) << id;
        click(button);
        EXPECT_EQ(button->currentStatus(), 0) << id;

        QSignalSpy statusChanges(button, &CImgButton::signal_currentStatus);
        bar.setToolButtonEnabled(id, true);
        // The repeated call must emit nothing, which is why one change is expected from two calls.
        bar.setToolButtonEnabled(id, true);
        EXPECT_EQ(statusChanges.count(), 1) << id;
        click(button);
        EXPECT_EQ(button->currentStatus(), 1) << "a click does not cycle the status";
        bar.setToolButtonEnabled(id, false);
    }
    // Ids run from 1 to 5; the neighbours on both sides give null, not the nearest button.
    EXPECT_EQ(bar.toolButton(0), nullptr);
    EXPECT_EQ(bar.toolButton(6), nullptr);
    // A child widget reports itself visible only once its window is shown.
    bar.show();
    for (int id = 1; id <= 5; ++id) EXPECT_TRUE(bar.toolButton(id)->isVisible()) << id;
}

TEST(CenterBar, TheZoomBoxStaysWithinOneToEighteen) {
    CenterBarWidget bar;
    CSlider* slider = bar.zoomSlider();
    EXPECT_EQ(slider->minimum(), 1);
    EXPECT_EQ(slider->maximum(), 18);
    EXPECT_EQ(slider->value(), 1);
    QSignalSpy scale(&bar, &CenterBarWidget::signal_scaleValueChanged);

    // At the lower bound a step down is silent; the step up then reports the new value, 2.
    bar.narrowBtnEvent();
    EXPECT_EQ(scale.count(), 0);
    bar.amplifyBtnEvent();
    ASSERT_EQ(scale.count(), 1);
    EXPECT_EQ(scale.takeFirst().at(0).toInt(), 2);
    slider->setValue(18);
    // Setting 18 may have emitted the signal too, so the spy is emptied before the upper bound is
    // tried.
    scale.clear();
    bar.amplifyBtnEvent();
    EXPECT_EQ(scale.count(), 0);
    EXPECT_EQ(slider->value(), 18);
    bar.narrowBtnEvent();
    EXPECT_EQ(slider->value(), 17);
}

TEST(CenterBar, TheWheelOverTheSliderChangesNothing) {
    CenterBarWidget bar;
    CSlider* slider = bar.zoomSlider();
    slider->setValue(9);
    QSignalSpy scale(&bar, &CenterBarWidget::signal_scaleValueChanged);
    const QPoint middle = slider->rect().center();
    // An angle of 120 is one notch of a common wheel, enough to move a plain slider.
    QWheelEvent wheel(middle, slider->mapToGlobal(middle), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(slider, &wheel);
    EXPECT_EQ(slider->value(), 9);
    EXPECT_EQ(scale.count(), 0);
}
