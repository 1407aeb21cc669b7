#include <gtest/gtest.h>

#include <memory>

#include <QStackedWidget>
#include <QTest>

#include "editor/app/MainWidget.h"
#include "editor/app/MainWindow.h"
#include "editor/library/BackgroundPanel.h"
#include "editor/library/EachGroupWidget.h"
#include "editor/model/ProjectModel.h"
#include "editor/preview/BaseViewerWidget.h"
#include "editor/preview/DualVideoViewerWidget.h"
#include "editor/preview/GLVideoPlayer.h"
#include "editor/preview/GLVideoPlayerRenderer.h"
#include "editor/settings/ColorDialog.h"
#include "editor/widgets/CPushButton.h"
#include "tests/support/editor/PlayerHarness.h"
#include "tests/support/editor/SignalWait.h"

using namespace KYZUVideoEngine::Cutbench;

namespace {

// Returns a preset colour from chooseColor(), so the click on the swatch runs to its end without
// waiting for a user.
class Answer : public ColorDialog {
public:
    QColor chooseColor() override { return colour; }
    QColor colour;
};

QColor centreOf(const QImage& image) {
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

// Allows 16 steps of 255 per channel, so a small shift in drawing passes while a wrong colour
// fails.
void expectNear(QColor shown, QColor wanted) {
    EXPECT_NEAR(shown.red(), wanted.red(), 16);
    EXPECT_NEAR(shown.green(), wanted.green(), 16);
    EXPECT_NEAR(shown.blue(), wanted.blue(), 16);
}

}  // namespace

// The main window on a display: the background tab's swatch and the
// preview of the empty project both show the colour chosen.
TEST(BackgroundColour, TheChosenColourShowsInTheSwatchAndThePreview) {
    auto window = std::make_unique<MainWindow>();
    window->resize(1100, 720);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    GLVideoPlayer& player = *window->mainWidget()->previewPanel()->viewerWidget()->videoPlayer();
    ASSERT_TRUE(kytest::waitUntil([&] { return player.renderer()->hasContext(); }, 5000))
        << "the display gives the preview no GL context";
    player.reset();
    player.pause();
    kytest::redrawAndWait(player);

    EachGroupWidget* column = window->mainWidget()->resourceColumn();
    column->setCurrentPanel(6);
    // The cast yields null if index 6 shows another panel, and the assertion then stops the test
    // before the pointer is used.
    auto* background = dynamic_cast<BackgroundPanel*>(column->stack()->currentWidget());
    ASSERT_NE(background, nullptr);
    QApplication::processEvents();
    expectNear(centreOf(background->swatch()->grab().toImage()), Qt::black);

    Answer answer;
    answer.colour = QColor(0, 128, 255);
    background->setColorDialog(&answer);
    QTest::mouseClick(background->swatch(), Qt::LeftButton);
    EXPECT_FALSE(player.isPlaying());
    // The render thread is drained before the redraw, so the grabbed frame comes after the work
    // already queued there.
    kytest::drainRenderThread(player);
    kytest::redrawAndWait(player);
    // The style paints a button's colour as a light gradient of it: the
    // swatch keeps the colour's hue.
    const QColor swatch = centreOf(background->swatch()->grab().toImage());
    // QColor(0, 128, 255) has a hue of about 209 degrees, so 201 to 217 passes.
    EXPECT_NEAR(swatch.hue(), answer.colour.hue(), 8);
    EXPECT_GE(swatch.blue(), 240);
    expectNear(centreOf(player.grabFramebuffer()), answer.colour);
    player.pause();
}
