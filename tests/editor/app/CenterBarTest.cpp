#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include "editor/app/CenterBarWidget.h"
#include "editor/widgets/CImgButton.h"
#include "editor/widgets/CLabel.h"
#include "editor/widgets/CSlider.h"
#include "tests/support/editor/StandInCalls.h"

using namespace KYZUVideoEngine::Cutbench;
using kytest::StandInCalls;

namespace {

// A click as the user makes it: on the button's cover.
void click(CImgButton* button) {
    CLabel* cover = button->findChild<CLabel*>();
    ASSERT_NE(cover, nullptr);
    QTest::mouseClick(cover, Qt::LeftButton);
}

}  // namespace

TEST(CenterBar, AToolButtonRunsItsCommandOnlyWhileItIsOn) {
    CenterBarWidget bar;
    struct Case {
        int id;
        const char* command;
    };
    const Case cases[] = {{1, "TrackControllerManager::deleteCurrentItem"},
                          {2, "TrackControllerManager::splitCurrentItem"},
                          {3, "TrackControllerManager::duplicateCurrentItem"},
                          {4, "TrackControllerManager::addKeyFrameAtCurrentTime"},
                          {5, "TrackControllerManager::freezeFrameAtCurrentTime"}};
    for (const Case& c : cases) {
        CImgButton* button = bar.toolButton(c.id);
        EXPECT_EQ(button->currentStatus(), 0) << c.id;
        StandInCalls::clear();
        click(button);
        EXPECT_TRUE(StandInCalls::all().isEmpty()) << c.id;

        QSignalSpy statusChanges(button, &CImgButton::signal_currentStatus);
        bar.setToolButtonEnabled(c.id, true);
        bar.setToolButtonEnabled(c.id, true);
        EXPECT_EQ(statusChanges.count(), 1) << c.id;
        click(button);
        EXPECT_EQ(StandInCalls::all(), QStringList({c.command})) << c.id;
        EXPECT_EQ(button->currentStatus(), 1) << "a click does not cycle the status";
        bar.setToolButtonEnabled(c.id, false);
    }
    EXPECT_EQ(bar.toolButton(0), nullptr);
    EXPECT_EQ(bar.toolButton(6), nullptr);
    bar.show();
    EXPECT_FALSE(bar.toolButton(4)->isVisible());
    EXPECT_TRUE(bar.toolButton(5)->isVisible());
}

TEST(CenterBar, TheZoomBoxStaysWithinOneToEighteen) {
    CenterBarWidget bar;
    CSlider* slider = bar.zoomSlider();
    EXPECT_EQ(slider->minimum(), 1);
    EXPECT_EQ(slider->maximum(), 18);
    EXPECT_EQ(slider->value(), 1);
    QSignalSpy scale(&bar, &CenterBarWidget::signal_scaleValueChanged);

    bar.narrowBtnEvent();
    EXPECT_EQ(scale.count(), 0);
    bar.amplifyBtnEvent();
    ASSERT_EQ(scale.count(), 1);
    EXPECT_EQ(scale.takeFirst().at(0).toInt(), 2);
    slider->setValue(18);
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
    QWheelEvent wheel(middle, slider->mapToGlobal(middle), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(slider, &wheel);
    EXPECT_EQ(slider->value(), 9);
    EXPECT_EQ(scale.count(), 0);
}
