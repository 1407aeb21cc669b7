/*
 * Draws shapes into a small offscreen target through a real GL context and checks the pixels read
 * back. The fixture binds the target and creates a drawable of the same size; a test then sets
 * shape, brush and flags, renders, and reads pixels in shape coordinates. Several tests render
 * more than once with the same drawable, to see what it keeps and what it rebuilds. Drawables
 * refer to brushes by raw pointer, so the order in which brushes are replaced and destroyed
 * matters. The last test counts buffer uploads by swapping an entry in the GL function table.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Render/Core/TimeUnit.h"
#include "Render/GL/GLRenderDestination.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/GL/StencilBuffer.h"
#include "Render/Shape/Brush.h"
#include "Render/Shape/BrushShader.h"
#include "Render/Shape/DrawableShape.h"
#include "Render/Shape/Shape.h"
#include "Render/Shape/ShapePainter.h"
#include "Render/Shape/ShapeStrokeCache.h"
#include "tests/support/GLPixels.h"
#include "tests/support/GLTestEnvironment.h"
#include "tests/support/LogCapture.h"

using namespace KYVideoEngine::Core;
using kytest::Rgba;

namespace {

// The target, the drawable and the flip of y on reading must agree on this size.
constexpr int kSize = 64;

// A 64 x 64 RGBA target with an 8-bit stencil, bound and cleared to (0, 0, 0, 0).
class ShapeTarget {
public:
    ShapeTarget() : mDestination(kSize, kSize), mStencil(kSize, kSize) {
        // GL attaches to and clears whichever framebuffer is bound, so binding has to come first.
        mDestination.bind();
        mDestination.attach(GLRenderDestination::Attachment::Stencil, static_cast<int32_t>(mStencil.id()),
                            false);
        clear();
    }
    // This body runs before the members are destroyed, so the framebuffer is no longer bound when
    // it goes away.
    ~ShapeTarget() { openGLSuite()->glBindFramebuffer(GL_FRAMEBUFFER, 0); }

    // Only colour is cleared. A second render in the same test meets the stencil as the previous
    // draw left it, so a draw that left marks behind would show up in the later pixels.
    void clear() {
        auto* gl = openGLSuite();
        gl->glClearColor(0, 0, 0, 0);
        gl->glClear(GL_COLOR_BUFFER_BIT);
    }
    // Asks about the framebuffer bound at that moment, so it is meaningful only while this target
    // is bound.
    bool complete() const {
        return openGLSuite()->glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    // A pixel at shape coordinates (origin top left, y down).
    static Rgba at(int x, int y) { return kytest::readPixel(x, kSize - 1 - y); }

private:
    GLRenderDestination mDestination;
    StencilBuffer mStencil;
};

// Gives a test a fresh target and drawable, so no painter or pixel carries over from one test to
// the next.
class ShapeRender : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip here also skips the test body, but TearDown still runs; resetting the null
        // pointers there does nothing.
        if (!kytest::GLTestEnvironment::context()) GTEST_SKIP() << "no GL context";
        mTarget = std::make_unique<ShapeTarget>();
        // With an incomplete framebuffer, draws fail and the pixel checks would mislead, so the
        // test stops here.
        ASSERT_TRUE(mTarget->complete());
        mDrawable = std::make_unique<DrawableShape>(nullptr, false);
        mDrawable->setWidth(kSize);
        mDrawable->setHeight(kSize);
    }
    void TearDown() override {
        // The drawable goes first, while the target it drew into still exists.
        mDrawable.reset();
        mTarget.reset();
    }
    void render() { mDrawable->render(GLTexture(), TimeUnit()); }

    std::unique_ptr<ShapeTarget> mTarget;
    std::unique_ptr<DrawableShape> mDrawable;
};

const Rgba kClear{0, 0, 0, 0};
const Rgba kOpaqueRed{255, 0, 0, 255};

}  // namespace

TEST_F(ShapeRender, EveryBrushProgramCompiles) {
    // Capturing starts before the first shader is built, so messages from compiling are included.
    kytest::LogCapture log;
    std::unique_ptr<Brush> brushes[] = {
        std::unique_ptr<Brush>(Brush::solidColor(Color(1, 0, 0, 1))),
        std::unique_ptr<Brush>(Brush::linearGradient(0, 0, 10, 0, Color(1, 0, 0, 1), Color(0, 0, 1, 1))),
        std::unique_ptr<Brush>(Brush::radialGradient(5, 5, 5, Color(1, 0, 0, 1), Color(0, 0, 1, 1))),
        std::unique_ptr<Brush>(Brush::sweepGradient(5, 5, Color(1, 0, 0, 1), Color(0, 0, 1, 1))),
        std::unique_ptr<Brush>(Brush::linearGradientStops(0, 0, 10, 0)),
        std::unique_ptr<Brush>(Brush::focalGradient(5, 5, 6, 6, 5)),
        std::unique_ptr<Brush>(Brush::sweepGradientStops(5, 5)),
        std::unique_ptr<Brush>(Brush::imagePattern(GLTexture(), {4, 4}, Rect(), 0, 1)),
    };
    for (const auto& brush : brushes) {
        // Anti-aliasing is part of the key, so the eight brushes give sixteen combinations to
        // build.
        for (bool antiAlias : {false, true}) {
            // The program depends on the key alone. Nothing is drawn, so an image brush with an
            // empty texture is enough.
            BrushShader shader(BrushShader::keyFor(brush.get(), antiAlias));
            shader.use();
            // GL never uses 0 as the name of a program, so 0 means that building failed; the
            // source is printed to help find the cause.
            EXPECT_NE(shader.program(), 0u) << "type " << brush->type() << (antiAlias ? " aa" : "") << "\n"
                                            << shader.fragmentSource();
        }
    }
    // This program has its own key, not one derived from a brush, so the loop above does not reach
    // it.
    BrushShader stencil(BrushShader::kStencil);
    stencil.use();
    EXPECT_NE(stencil.program(), 0u);
    EXPECT_EQ(stencil.fragmentSource().find("ufrag"), std::string::npos);
    EXPECT_FALSE(log.contains("error"));
    // GL keeps a deleted program alive while it is current, so it is released before the shader
    // object goes out of scope.
    openGLSuite()->glUseProgram(0);
}

TEST_F(ShapeRender, EvenOddFillLeavesTheOverlapEmpty) {
    std::unique_ptr<Brush> red(Brush::solidColor(Color(1, 0, 0, 0.5f)));
    // The squares span 8 to 40 and 24 to 56 on both axes and overlap from 24 to 40. Pixel 50, 12
    // is outside both squares but inside their common box, while 2, 2 is outside the box as well.
    Shape squares;
    squares.rect(8, 8, 32, 32);
    squares.rect(24, 24, 32, 32);
    mDrawable->setShape(&squares);
    mDrawable->setFillBrush(red.get());
    render();
    EXPECT_EQ(ShapeTarget::at(12, 12), kOpaqueRed);  // without anti-aliasing the alpha is 1
    EXPECT_EQ(ShapeTarget::at(50, 50), kOpaqueRed);
    // Only alpha is compared here, because the cover quad may write colour where it leaves alpha
    // alone.
    EXPECT_EQ(ShapeTarget::at(30, 30)[3], 0);  // the overlap
    EXPECT_EQ(ShapeTarget::at(50, 12)[3], 0);  // outside
    EXPECT_EQ(ShapeTarget::at(2, 2), kClear);  // outside the cover quad
    ASSERT_TRUE(mDrawable->fillPainter());
    EXPECT_EQ(mDrawable->fillPainter()->mode(), ShapePainter::kModeFill);

    auto* gl = openGLSuite();
    // Rendering has to leave these switches off, or the next user of the context would inherit
    // them.
    EXPECT_FALSE(gl->glIsEnabled(GL_BLEND));
    EXPECT_FALSE(gl->glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(gl->glIsEnabled(GL_STENCIL_TEST));
    EXPECT_EQ(gl->glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ShapeRender, ConvexModeGivesTheSamePixels) {
    std::unique_ptr<Brush> red(Brush::solidColor(Color(1, 0, 0, 1)));
    Shape one;
    one.ellipse(32, 32, 20, 14);
    mDrawable->setShape(&one);
    mDrawable->setFillBrush(red.get());
    render();
    // Without this check the comparison could pass with both draws taking the same route.
    ASSERT_EQ(mDrawable->fillPainter()->mode(), ShapePainter::kModeConvexFill);
    // The pixels are copied now, since the second draw reuses the target.
    const auto convex = kytest::readPixels(kSize, kSize);

    // A second, far away path makes the same outline draw through the stencil
    // program. Its cover quad is larger, and the cover writes colour without
    // alpha outside the shape: pixels are compared where alpha shows.
    Shape two;
    two.ellipse(32, 32, 20, 14);
    // This lies far outside the 64 x 64 target, so it changes the mode without adding a visible
    // pixel.
    two.rect(1000, 1000, 5, 5);
    mTarget->clear();
    mDrawable->setShape(&two);
    render();
    ASSERT_EQ(mDrawable->fillPainter()->mode(), ShapePainter::kModeFill);
    const auto stencilled = kytest::readPixels(kSize, kSize);
    int inside = 0;
    // i counts bytes, four to a pixel, with alpha at i + 3.
    for (size_t i = 0; i < convex.size(); i += 4) {
        ASSERT_EQ(stencilled[i + 3], convex[i + 3]) << "pixel " << i / 4;
        if (convex[i + 3] == 0) continue;
        ++inside;
        for (size_t c = 0; c < 3; ++c) ASSERT_EQ(stencilled[i + c], convex[i + c]) << "pixel " << i / 4;
    }
    // The area is about 880 pixels. The lower bound allows for the edges and keeps two blank
    // images from passing as equal.
    EXPECT_GT(inside, 700);  // about pi * 20 * 14
}

TEST_F(ShapeRender, InvertedFillCoversTheOutside) {
    std::unique_ptr<Brush> red(Brush::solidColor(Color(1, 0, 0, 1)));
    Shape square;
    // The square spans 16 to 48, so 32, 32 is inside, and 2, 2 and 60, 40 are outside.
    square.rect(16, 16, 32, 32);
    mDrawable->setShape(&square);
    mDrawable->setFillBrush(red.get());
    mDrawable->setInverted(true);
    render();
    EXPECT_EQ(ShapeTarget::at(2, 2), kOpaqueRed);
    EXPECT_EQ(ShapeTarget::at(60, 40), kOpaqueRed);
    const Rgba inside = ShapeTarget::at(32, 32);
    EXPECT_EQ(inside[0], 255);  // colour written,
    EXPECT_EQ(inside[3], 0);    // alpha left as it was

    // Back to normal without a rebuild.
    mTarget->clear();
    mDrawable->setInverted(false);
    // Inversion matters only while drawing, so the flag must not mark the shape for a rebuild.
    EXPECT_FALSE(mDrawable->isDirty());
    render();
    EXPECT_EQ(ShapeTarget::at(32, 32), kOpaqueRed);
    EXPECT_EQ(ShapeTarget::at(2, 2), kClear);

    // Inverted again: the outside quad from the first draw still covers it all.
    mTarget->clear();
    mDrawable->setInverted(true);
    render();
    EXPECT_EQ(ShapeTarget::at(2, 2), kOpaqueRed);
    EXPECT_EQ(ShapeTarget::at(60, 40), kOpaqueRed);
}

TEST_F(ShapeRender, AntiAliasedEdgesAndStrokes) {
    std::unique_ptr<Brush> red(Brush::solidColor(Color(1, 0, 0, 1)));
    Shape square;
    square.rect(16, 16, 32, 32);
    mDrawable->setShape(&square);
    mDrawable->setFillBrush(red.get());
    mDrawable->setAntiAlias(true);
    render();
    EXPECT_EQ(ShapeTarget::at(32, 32), kOpaqueRed);
    EXPECT_EQ(ShapeTarget::at(8, 32)[3], 0);
    EXPECT_EQ(ShapeTarget::at(14, 32)[3], 0);  // beyond the one-pixel fringe

    // A stroke of width 0 is one pixel wide.
    std::unique_ptr<Brush> blue(Brush::solidColor(Color(0, 0, 1, 1)));
    Shape line;
    // 10.5 is the centre of pixel row 10, so a stroke one pixel wide covers y from 10 to 11 and
    // fills that row exactly. Centred on a whole number, it would straddle two rows.
    line.moveTo(4, 10.5f);
    line.lineTo(60, 10.5f);
    mTarget->clear();
    // A separate drawable keeps the fixture's fill out of the picture; it needs its own size.
    DrawableShape stroke(nullptr, false);
    stroke.setWidth(kSize);
    stroke.setHeight(kSize);
    stroke.setShape(&line);
    stroke.setStrokeBrush(blue.get());
    stroke.setStrokeWidth(0.0f);
    stroke.render(GLTexture(), TimeUnit());
    // The cache holds the width actually used, not the 0 that was set.
    EXPECT_FLOAT_EQ(stroke.strokeCache()->strokeWidth(), 1.0f);
    EXPECT_EQ(ShapeTarget::at(30, 10), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(ShapeTarget::at(30, 8)[3], 0);
    EXPECT_EQ(ShapeTarget::at(30, 12)[3], 0);
}

TEST_F(ShapeRender, GradientAndImageBrushes) {
    Shape square;
    square.rect(0, 0, 64, 64);
    mDrawable->setShape(&square);
    std::unique_ptr<Brush> linear(Brush::linearGradient(0, 0, 64, 0, Color(1, 0, 0, 1), Color(0, 0, 1, 1)));
    mDrawable->setFillBrush(linear.get());
    render();
    const Rgba left = ShapeTarget::at(1, 32);
    const Rgba right = ShapeTarget::at(62, 32);
    // Pixel 1 has its centre at 1.5, so red is about 1 - 1.5 / 64 = 0.977, or 249 of 255, and blue
    // about 6. Pixel 62 mirrors this.
    EXPECT_GT(left[0], 240);
    EXPECT_LT(left[2], 15);
    EXPECT_LT(right[0], 15);
    EXPECT_GT(right[2], 240);

    // A 2 x 2 texture, rows from the bottom: red, green / blue, white. Unflipped,
    // its first row (red, green) shows at the bottom of each 8 x 8 tile.
    const uint32_t texture =
        kytest::createTexture(2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255});
    for (bool flipped : {false, true}) {
        std::unique_ptr<Brush> image(Brush::imagePattern(GLTexture(texture, flipped), {8, 8}, Rect(), 0, 1));
        mDrawable->setFillBrush(image.get());
        mTarget->clear();
        render();
        // A texel covers 4 x 4 pixels of a tile, so rows 1 and 6 fall into different texture rows;
        // flipping swaps them.
        const Rgba topLeft = ShapeTarget::at(1, 1);
        const Rgba bottomLeft = ShapeTarget::at(1, 6);
        EXPECT_EQ(topLeft, flipped ? (Rgba{255, 0, 0, 255}) : (Rgba{0, 0, 255, 255})) << flipped;
        EXPECT_EQ(bottomLeft, flipped ? (Rgba{0, 0, 255, 255}) : (Rgba{255, 0, 0, 255})) << flipped;
        EXPECT_EQ(ShapeTarget::at(9, 6), bottomLeft);  // tiles repeat
        // The brush dies at the end of this pass, so the drawable has to let go of its pointer
        // first.
        mDrawable->setFillBrush(nullptr);
    }
    kytest::deleteTexture(texture);
}

TEST_F(ShapeRender, NewBrushOrFlagMakesANewPainter) {
    Shape square;
    square.rect(16, 16, 32, 32);
    mDrawable->setShape(&square);
    // Held by a plain pointer because the test deletes it midway, before the drawable is gone.
    auto* red = Brush::solidColor(Color(1, 0, 0, 1));
    mDrawable->setFillBrush(red);
    render();
    ASSERT_TRUE(mDrawable->fillPainter());
    EXPECT_EQ(mDrawable->fillPainter()->brush(), red);

    // The painter goes with the old brush, which may then be deleted at once.
    std::unique_ptr<Brush> green(Brush::solidColor(Color(0, 1, 0, 1)));
    mDrawable->setFillBrush(green.get());
    // No render has happened since the brush was set: the painter must go at once, not at the next
    // draw, or it would still point to the deleted brush.
    EXPECT_EQ(mDrawable->fillPainter(), nullptr);
    delete red;
    mTarget->clear();
    render();
    ASSERT_TRUE(mDrawable->fillPainter());
    EXPECT_EQ(mDrawable->fillPainter()->brush(), green.get());
    EXPECT_EQ(ShapeTarget::at(32, 32), (Rgba{0, 255, 0, 255}));

    // The same brush again keeps the painter; another anti-alias flag replaces it.
    mDrawable->setFillBrush(green.get());
    EXPECT_NE(mDrawable->fillPainter(), nullptr);
    EXPECT_FALSE(mDrawable->isDirty());
    mDrawable->setAntiAlias(true);
    // The painter's program is chosen by a key that includes this flag, so the old painter cannot
    // serve.
    EXPECT_EQ(mDrawable->fillPainter(), nullptr);
    render();
    ASSERT_TRUE(mDrawable->fillPainter());
    EXPECT_TRUE(mDrawable->fillPainter()->antiAlias());
    EXPECT_EQ(mDrawable->fillPainter()->paintProgram()->key() & BrushShader::kAntiAlias,
              BrushShader::kAntiAlias);

    // No brush: nothing drawn.
    mDrawable->setFillBrush(nullptr);
    mTarget->clear();
    render();
    EXPECT_EQ(mDrawable->fillPainter(), nullptr);
    EXPECT_EQ(ShapeTarget::at(32, 32), kClear);

    // No shape: nothing drawn, even with painters from before.
    mDrawable->setFillBrush(green.get());
    // This builds a painter again, so the check below really covers a drawable that has a painter
    // but no shape.
    render();
    mDrawable->setShape(nullptr);
    mTarget->clear();
    render();
    EXPECT_EQ(ShapeTarget::at(32, 32), kClear);
}

namespace {

// The replacement is called through a plain function pointer and cannot carry state, so the
// counter and the real function are globals.
int gUploads = 0;
void (*gRealBufferData)(GLenum, GLsizeiptr, const void*, GLenum) = nullptr;
// Passes the call on after counting, so the buffer still receives its data and GL reports no error
// of its own making.
void GLAPIENTRY countingBufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage) {
    ++gUploads;
    gRealBufferData(target, size, data, usage);
}

}  // namespace

TEST_F(ShapeRender, VertexBufferUploadsOnlyAfterChanges) {
    auto* gl = openGLSuite();
    // The real entry must be saved before it is replaced, since the counting function calls it.
    gRealBufferData = gl->glBufferData;
    gl->glBufferData = countingBufferData;
    gUploads = 0;
    {
        ShapeVertexBuffer buffer;
        // The buffer is given the addresses of these ranges. Declared after it, they are destroyed
        // first, which is why they are released before the block ends.
        Range a(0, 10), b(0, 4);
        buffer.allocate(&a);
        buffer.bind();
        buffer.bind();
        // Two binds with no change in between cost one upload.
        EXPECT_EQ(gUploads, 1);
        EXPECT_NE(buffer.buffer(), ShapeVertexBuffer::kNoBuffer);
        buffer.allocate(&b);
        buffer.bind();
        // The new range changes the contents, so the next bind uploads again, once.
        EXPECT_EQ(gUploads, 2);
        buffer.release(&a);
        buffer.release(&b);
    }
    // Only EXPECT checks stand between the swap and this line. A failing ASSERT would return early
    // and leave the counting function in the table for later tests.
    gl->glBufferData = gRealBufferData;
    // The buffer is destroyed by now, so this check covers its clean-up too.
    EXPECT_EQ(gl->glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
