/*
 * Opens the curve editor in a real window and compares single pixels of screen grabs with expected
 * greys. The first grab follows the choice of a preset, the second a drag of the middle point.
 * Each grab is taken after a forced repaint, so the colours are those on display.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QTest>

#include "editor/settings/BesselCurveSettingView.h"
#include "editor/settings/BesselCurveSettingWidget.h"

using namespace KYZUVideoEngine::Cutbench;

namespace {

// The view as the X server shows it.
QImage onScreen(BesselCurveSettingView& view) {
    QApplication::processEvents();
    // repaint() paints at once, where update() would only queue it; the second round of events
    // then runs before the grab.
    view.viewport()->repaint();
    QApplication::processEvents();
    const QPoint origin = view.viewport()->mapToGlobal(QPoint(0, 0));
    return view.screen()->grabWindow(0, origin.x(), origin.y(), view.width(), view.height()).toImage();
}

QColor rgb(int grey) {
    return QColor(grey, grey, grey);
}

}  // namespace

TEST(CurveEditorScreen, TheCustomPresetShowsItsPointsOverThePlot) {
    BesselCurveSettingWidget editor;
    editor.move(40, 40);
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    BesselCurveSettingView& view = *editor.view();
    view.setPresetType(0);
    const QImage shown = onScreen(view);
    ASSERT_EQ(shown.size(), QSize(346, 180));
    EXPECT_EQ(shown.pixelColor(200, 60), rgb(32)) << "the plot's background";
    EXPECT_EQ(shown.pixelColor(12, 90), rgb(255)) << "the selected first point, off the cursor line";
    EXPECT_EQ(shown.pixelColor(90, 90), rgb(25)) << "inside an unselected point";

    QWidget* plot = view.viewport();
    QTest::mousePress(plot, Qt::LeftButton, {}, QPoint(172, 90));
    // A move names no button of its own. The left button goes into the held buttons, which is what
    // tells a drag from a hover.
    QMouseEvent move(QEvent::MouseMove, QPoint(172, 49), plot->mapToGlobal(QPoint(172, 49)), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(plot, &move);
    QTest::mouseRelease(plot, Qt::LeftButton, {}, QPoint(172, 49));
    const QImage dragged = onScreen(view);
    EXPECT_EQ(dragged.pixelColor(172, 49), rgb(255)) << "the dragged point, selected, where it went";
    EXPECT_EQ(dragged.pixelColor(12, 90), rgb(25)) << "the first point no longer selected";
}
