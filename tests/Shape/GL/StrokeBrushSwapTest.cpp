// Replacing the stroke brush (or the anti-alias flag) drops the stroke's
// painter at once, so the old brush may be deleted before the next render.
#include <gtest/gtest.h>

#include <memory>

#include "Render/Core/TimeUnit.h"
#include "Render/GL/GLRenderDestination.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/GL/StencilBuffer.h"
#include "Render/Shape/Brush.h"
#include "Render/Shape/DrawableShape.h"
#include "Render/Shape/Shape.h"
#include "Render/Shape/ShapePainter.h"
#include "tests/support/GLPixels.h"
#include "tests/support/GLTestEnvironment.h"

using namespace KYVideoEngine::Core;
using kytest::Rgba;

namespace {

constexpr int kSize = 32;

// A pixel at shape coordinates (origin top left, y down).
Rgba at(int x, int y) {
    return kytest::readPixel(x, kSize - 1 - y);
}

void clear() {
    auto* gl = openGLSuite();
    gl->glClearColor(0, 0, 0, 0);
    gl->glClear(GL_COLOR_BUFFER_BIT);
}

}  // namespace

TEST(StrokeBrushSwap, ANewStrokeBrushOrFlagMakesANewStrokePainter) {
    if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
    GLRenderDestination target(kSize, kSize);
    StencilBuffer stencil(kSize, kSize);
    target.bind();
    target.attach(GLRenderDestination::Attachment::Stencil, static_cast<int32_t>(stencil.id()), false);
    clear();

    // A horizontal line, 4 pixels wide, across the middle.
    Shape line;
    line.moveTo(4, 16);
    line.lineTo(28, 16);
    DrawableShape drawable(nullptr, false);
    drawable.setWidth(kSize);
    drawable.setHeight(kSize);
    drawable.setShape(&line);
    drawable.setStrokeWidth(4.0f);
    const auto render = [&] { drawable.render(GLTexture(), TimeUnit()); };

    auto* red = Brush::solidColor(Color(1, 0, 0, 1));
    drawable.setStrokeBrush(red);
    render();
    ASSERT_NE(drawable.strokePainter(), nullptr);
    EXPECT_EQ(drawable.strokePainter()->brush(), red);
    EXPECT_EQ(at(16, 16), (Rgba{255, 0, 0, 255}));

    // The painter goes with the old brush, which is deleted before the next render.
    std::unique_ptr<Brush> green(Brush::solidColor(Color(0, 1, 0, 1)));
    drawable.setStrokeBrush(green.get());
    EXPECT_EQ(drawable.strokePainter(), nullptr);
    delete red;
    clear();
    render();
    ASSERT_NE(drawable.strokePainter(), nullptr);
    EXPECT_EQ(drawable.strokePainter()->brush(), green.get());
    EXPECT_EQ(at(16, 16), (Rgba{0, 255, 0, 255}));

    // The same brush keeps its painter; another anti-alias flag replaces it.
    const ShapePainter* kept = drawable.strokePainter();
    drawable.setStrokeBrush(green.get());
    EXPECT_EQ(drawable.strokePainter(), kept);
    drawable.setAntiAlias(true);
    EXPECT_EQ(drawable.strokePainter(), nullptr);
    clear();
    render();
    ASSERT_NE(drawable.strokePainter(), nullptr);
    EXPECT_TRUE(drawable.strokePainter()->antiAlias());
    EXPECT_EQ(at(16, 16), (Rgba{0, 255, 0, 255}));

    // No stroke brush: no painter and nothing drawn.
    drawable.setStrokeBrush(nullptr);
    EXPECT_EQ(drawable.strokePainter(), nullptr);
    clear();
    render();
    EXPECT_EQ(drawable.strokePainter(), nullptr);
    EXPECT_EQ(at(16, 16)[3], 0);

    openGLSuite()->glBindFramebuffer(GL_FRAMEBUFFER, 0);
}
