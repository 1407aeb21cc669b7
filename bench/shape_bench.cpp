// Costs of the vector shape code: the fill and stroke geometry rebuild of a
// busy shape, a mask-like shape updated and drawn into a 1920x1080 stencil
// target on Mesa's software rasteriser (headless EGL), and y-at-x queries on
// a speed curve. The mask draw runs beside rsvg-convert rasterising the same
// outline from SVG at the same size (its figure includes starting the process
// and encoding the PNG, which goes to /dev/null).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Render/Core/TimeUnit.h"
#include "Render/GL/GLRenderDestination.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/GL/StencilBuffer.h"
#include "Render/Shape/Brush.h"
#include "Render/Shape/DrawableShape.h"
#include "Render/Shape/Line.h"
#include "Render/Shape/Path.h"
#include "Render/Shape/Shape.h"
#include "Render/Shape/ShapeFillCache.h"
#include "Render/Shape/ShapeStrokeCache.h"
#include "Render/Shape/StrokeJoin.h"
#include "Render/log/CLocaleScope.h"
#include "bench/support/PeerCommand.h"
#include "bench/support/RatioReporter.h"
#include "bench/support/RawGLFrame.h"

using namespace KYVideoEngine::Core;

namespace {

// The targets, the drawables and the SVG use these constants, but the rsvg-convert command and the
// ratio title repeat the numbers as text. Change them together, or the two sides draw at different
// sizes.
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// 64 ellipses on an 8 x 8 grid over the output.
std::unique_ptr<Shape> ellipses() {
    auto shape = std::make_unique<Shape>();
    for (int i = 0; i < 64; ++i) {
        // The remainder gives the column and the quotient the row: ellipse 63 is centred at (1730,
        // 980). The third argument cycles through five values from 90 to 106, so the ellipses are
        // not all alike.
        const float cx = 120.0f + 230.0f * static_cast<float>(i % 8);
        const float cy = 70.0f + 130.0f * static_cast<float>(i / 8);
        shape->ellipse(cx, cy, 90.0f + static_cast<float>(i % 5) * 4.0f, 50.0f);
    }
    return shape;
}

// Eight closed contours of four cubic pieces each, overlapping in places:
// the kind of outline a hand-drawn mask holds.
std::unique_ptr<Shape> maskShape() {
    auto shape = std::make_unique<Shape>();
    for (int c = 0; c < 8; ++c) {
        // Neighbouring contours alternate between two heights, and r cycles through 180, 200 and
        // 220.
        const float cx = 260.0f + 200.0f * static_cast<float>(c);
        const float cy = 300.0f + 480.0f * static_cast<float>(c % 2);
        const float r = 180.0f + 20.0f * static_cast<float>(c % 3);
        shape->moveTo(cx + r, cy);
        for (int k = 1; k <= 4; ++k) {
            // Each piece covers a quarter turn, from angle a0 to a1. For the first contour (centre
            // 260,300, r 180) piece 1 starts at (440,300), has control points (440,435) and
            // (395,480), and ends at (260,480).
            const float a0 = 1.5707963f * static_cast<float>(k - 1);
            const float a1 = 1.5707963f * static_cast<float>(k);
            // A circular arc would need about 0.55 here, so the quarters alternate between fuller
            // and flatter than a circle.
            const float bulge = r * (k % 2 ? 0.75f : 0.45f);
            // The control points lie on the circle's tangents at both ends. Adjoining pieces
            // therefore share a direction where they meet, and the outline has no corners although
            // the handle lengths differ.
            shape->bezierTo(
                cx + r * std::cos(a0) - bulge * std::sin(a0), cy + r * std::sin(a0) + bulge * std::cos(a0),
                cx + r * std::cos(a1) + bulge * std::sin(a1), cy + r * std::sin(a1) - bulge * std::cos(a1),
                cx + r * std::cos(a1), cy + r * std::sin(a1));
        }
        shape->closePath();
    }
    return shape;
}

// The same outline as an SVG document, numbers in the C locale.
std::string svgOf(const Shape& shape) {
    // snprintf follows the current locale, and SVG reads a comma as a separator: "1,5" would
    // become two numbers.
    const CLocaleScope cLocale;
    std::string d;
    // Holds one command or the opening tag at a time. The path data grows in d, so the number of
    // segments is not bound by this size.
    char buffer[160];
    for (const Path* path : shape.paths()) {
        std::snprintf(buffer, sizeof buffer, "M%.3f %.3f", static_cast<double>(path->startPoint().x()),
                      static_cast<double>(path->startPoint().y()));
        d += buffer;
        for (const Line* segment : path->segments()) {
            const auto& p = segment->points();
            // Type 3 is written as a cubic: p[1] and p[2] are the control points and p[3] the end.
            // p[0] is left out because the SVG pen already stands there. Any other type becomes a
            // straight line to its last point.
            if (segment->type() == 3) {
                std::snprintf(buffer, sizeof buffer, " C%.3f %.3f %.3f %.3f %.3f %.3f",
                              static_cast<double>(p[1].x()), static_cast<double>(p[1].y()),
                              static_cast<double>(p[2].x()), static_cast<double>(p[2].y()),
                              static_cast<double>(p[3].x()), static_cast<double>(p[3].y()));
            } else {
                std::snprintf(buffer, sizeof buffer, " L%.3f %.3f", static_cast<double>(p.back().x()),
                              static_cast<double>(p.back().y()));
            }
            d += buffer;
        }
        if (path->isClosed()) d += " Z";
    }
    std::snprintf(buffer, sizeof buffer,
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\">", kWidth, kHeight);
    // Under evenodd an area covered by two contours is left unfilled. d is joined on as a string,
    // as it can be far longer than the buffer.
    return std::string(buffer) + "<path fill=\"#ff0000\" fill-rule=\"evenodd\" d=\"" + d + "\"/></svg>\n";
}

// Only the two geometry caches are updated; nothing is drawn, and no headless context is asked
// for. The shape and the brush are declared before the drawable, which gets raw pointers to them,
// so they outlive it.
void BM_FillAndStrokeRebuild64Ellipses(benchmark::State& state) {
    const auto shape = ellipses();
    std::unique_ptr<Brush> brush(Brush::solidColor(Color(1, 0, 0, 1)));
    DrawableShape drawable(nullptr, false);
    drawable.setWidth(kWidth);
    drawable.setHeight(kHeight);
    drawable.setShape(shape.get());
    drawable.setFillBrush(brush.get());
    drawable.setStrokeBrush(brush.get());
    drawable.setAntiAlias(true);
    drawable.setLineJoin(static_cast<int>(StrokeJoin::Round));
    drawable.setStrokeWidth(6.0f);
    for (auto _ : state) {
        drawable.fillCache()->update(true);
        drawable.strokeCache()->update(true);
        benchmark::DoNotOptimize(drawable.vertexBuffer().vertices().data());
    }
    // Read after the loop, so it describes the geometry left by the last rebuild.
    state.counters["vertices"] = drawable.vertexBuffer().vertexCount();
}
BENCHMARK(BM_FillAndStrokeRebuild64Ellipses)->Unit(benchmark::kMicrosecond);

void BM_MaskUpdateAndDraw(benchmark::State& state) {
    if (!kybench::ensureHeadlessContext()) {
        state.SkipWithError("no headless GL context");
        return;
    }
    OpenGLSuite* gl = openGLSuite();
    GLRenderDestination target(kWidth, kHeight);
    StencilBuffer stencil(kWidth, kHeight);
    target.bind();
    target.attach(GLRenderDestination::Attachment::Stencil, static_cast<int32_t>(stencil.id()), false);
    // The mask pass paints the layer's image through the shape.
    GLRenderDestination layer(kWidth, kHeight);
    // The brush is made from the texture of layer, so layer is declared first and outlives it.
    std::unique_ptr<Brush> brush(Brush::imagePattern(layer.texture(), {kWidth, kHeight}, Rect(), 0, 1));
    const auto shape = maskShape();
    {
        // The inner block ends the drawable's life while the target is still bound and the shape
        // and brush it points to still exist.
        DrawableShape drawable(nullptr, false);
        drawable.setWidth(kWidth);
        drawable.setHeight(kHeight);
        drawable.setAntiAlias(true);
        drawable.setFillBrush(brush.get());
        drawable.setShape(shape.get());
        const TimeUnit time;
        // Bound again because render targets and a brush have been created since the first bind,
        // and making them may have changed the binding.
        target.bind();
        for (auto _ : state) {
            drawable.markDirty();  // a keyframed mask changes every frame
            gl->glClearColor(0, 0, 0, 0);
            gl->glClear(GL_COLOR_BUFFER_BIT);
            drawable.render(GLTexture(), time);
            // GL calls may return before the drawing is done; waiting here puts the whole draw
            // into its own iteration.
            gl->glFinish();
        }
    }
    gl->glBindFramebuffer(GL_FRAMEBUFFER, 0);
}
// Wall time is reported because Mesa's software rasteriser can draw on worker threads, whose work
// the calling thread's CPU time would leave out.
BENCHMARK(BM_MaskUpdateAndDraw)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_RsvgConvertMask(benchmark::State& state) {
    if (!kybench::haveProgram("rsvg-convert")) {
        state.SkipWithError("rsvg-convert not found (package librsvg2-bin)");
        return;
    }
    // mkstemps replaces the six X's in place, so this must be a writable array. Its second
    // argument is the length of the suffix ".svg", 4.
    char path[] = "/tmp/shape_bench_XXXXXX.svg";
    const int fd = mkstemps(path, 4);
    if (fd < 0) {
        state.SkipWithError("no temporary file");
        return;
    }
    const std::string svg = svgOf(*maskShape());
    // A short write counts as a failure too. It is remembered rather than handled here, so that it
    // takes the same error path as a failed command in the loop.
    const bool written = write(fd, svg.data(), svg.size()) == static_cast<ssize_t>(svg.size());
    close(fd);
    const std::string command = "rsvg-convert -w 1920 -h 1080 -f png " + std::string(path);
    for (auto _ : state) {
        const double seconds = written ? kybench::runPeerCommand(command) : -1.0;
        if (seconds < 0) {
            state.SkipWithError("rsvg-convert failed");
            // Leaves the loop rather than the function, so that the temporary file is still
            // removed below.
            break;
        }
        // The time comes from runPeerCommand, so the loop's own overhead stays out of the figure.
        // UseManualTime below is what makes the report use it.
        state.SetIterationTime(seconds);
    }
    unlink(path);
}
BENCHMARK(BM_RsvgConvertMask)->UseManualTime()->Unit(benchmark::kMillisecond);

// A speed curve of four cubic pieces, as the time remapper queries it.
void BM_SpeedCurveYAtX(benchmark::State& state) {
    Path curve;
    curve.moveTo({0, 1});
    // Within each piece the x values of the four points rise, so the curve never turns back and
    // every x has one y. The handles are level at each joint, which keeps the speed smooth there.
    curve.bezierTo({0.1f, 1}, {0.15f, 3}, {0.25f, 3});
    curve.bezierTo({0.35f, 3}, {0.4f, 0.5f}, {0.5f, 0.5f});
    curve.bezierTo({0.6f, 0.5f}, {0.65f, 2}, {0.75f, 2});
    curve.bezierTo({0.85f, 2}, {0.9f, 1}, {1, 1});
    float x = 0.0f;
    float y = 0.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(curve.yAtX(x, &y, 200));
        // The step does not divide 1 evenly: after 271 steps x is about 1.0027 and wraps to
        // 0.0027. Each sweep therefore asks at slightly different places, and x stays between 0
        // and 1.
        x += 0.0037f;
        if (x > 1.0f) x -= 1.0f;
    }
    // One query per iteration, so the report also shows queries per second.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SpeedCurveYAtX);

// The endings "/real_time" and "/manual_time" come from UseRealTime and UseManualTime above;
// without them the names would not match the results.
const bool kRatios = [] {
    kybench::RatioReporter::addRatio("mask update + draw / rsvg-convert of the same outline, 1920x1080",
                                     "BM_MaskUpdateAndDraw/real_time", "BM_RsvgConvertMask/manual_time");
    return true;
}();

}  // namespace

KY_BENCHMARK_MAIN()
