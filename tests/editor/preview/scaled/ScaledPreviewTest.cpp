#include <gtest/gtest.h>

#include <utility>

#include <QColor>
#include <QImage>

#include "tests/editor/preview/gl/PreviewFixture.h"

using namespace KYZUVideoEngine::Cutbench;

namespace {

using ScaledPreview = kytest::PreviewFixture;

}  // namespace

// At a pixel ratio of 1.5 the widget's framebuffer is its size times 1.5;
// the engine's picture (a project of nothing but its green background)
// covers all of it, so nothing of an earlier paint (the blue background
// cleared before the engine) stays at its edges.
TEST_F(ScaledPreview, APaintAtAPixelRatioOfOneAndAHalfCoversTheWholeView) {
    ASSERT_DOUBLE_EQ(player().devicePixelRatioF(), 1.5) << "QT_SCALE_FACTOR=1.5 scales the display";
    const QColor blue(0, 0, 255);
    player().setBackgroundColor(blue);
    const QImage background = grab();
    EXPECT_EQ(background.size(), QSize(480, 270));
    EXPECT_EQ(pixel(background, 1.0, 0.0).name().toStdString(), blue.name().toStdString());

    startEngine();
    const QColor green(0, 255, 0);
    player().setBackgroundColor(green);
    kytest::drainRenderThread(player());
    const QImage frame = grab();
    EXPECT_EQ(frame.size(), QSize(480, 270));
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {1.0, 0.0}, {0.5, 0.5}, {0.0, 1.0}, {1.0, 1.0}}) {
        EXPECT_EQ(pixel(frame, x, y).name().toStdString(), green.name().toStdString())
            << "the engine's picture at " << x << ", " << y;
    }
}
