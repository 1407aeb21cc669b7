// Per-frame cost of the GL passes at 1920x1080 on Mesa's software rasteriser
// (headless EGL): a texture upload, one full-screen pass and a read-back,
// written in raw GL (the floor any engine path pays) and through
// RenderPass / FullScreenRenderPass, plus one blend pass. The engine path
// should stay within 1.1 times the raw floor.
#include <benchmark/benchmark.h>

#include "Render/Core/TimeUnit.h"
#include "Render/GL/AEBlendPass.h"
#include "Render/GL/FullScreenRenderPass.h"
#include "Render/GL/GLRenderDestination.h"
#include "Render/GL/OpenGLSuite.h"
#include "bench/support/RatioReporter.h"
#include "bench/support/RawGLFrame.h"

using namespace KYVideoEngine::Core;

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// Everything timed, the upload and read-back included, happens inside the helper, so both pass
// benchmarks below must keep those steps in their loops to stay comparable with this floor.
void BM_RawGLFrame(benchmark::State& state) {
    kybench::runRawGLFrame(state, kWidth, kHeight);
}
// Wall-clock time is used because the software rasteriser may draw on worker threads, whose work
// the main thread's CPU time would leave out. This also adds "/real_time" to the reported name.
BENCHMARK(BM_RawGLFrame)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_FullScreenPassFrame(benchmark::State& state) {
    // The context has to exist before any GL call below, including the texture creation. Skipping
    // here returns before the timing loop starts.
    if (!kybench::ensureHeadlessContext()) return state.SkipWithError("no headless GL context");
    OpenGLSuite* gl = openGLSuite();
    const GLuint source = kybench::makeRgbaTexture(kWidth, kHeight);
    {
        // The inner block ends the lives of the pass and its target while the context is still
        // there, and before the source texture they draw from is deleted.
        GLRenderDestination target(kWidth, kHeight);
        FullScreenRenderPass pass(nullptr);
        pass.setPlainCopy(true);
        const TimeUnit time;
        kybench::MovingPicture frame(kWidth, kHeight);
        for (auto _ : state) {
            frame.advance();
            kybench::uploadPicture(source, frame);
            target.bind();
            pass.render(GLTexture(source, false), time);
            kybench::readBackPicture(frame);
        }
    }
    gl->glDeleteTextures(1, &source);
}
BENCHMARK(BM_FullScreenPassFrame)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_BlendPassFrame(benchmark::State& state) {
    if (!kybench::ensureHeadlessContext()) return state.SkipWithError("no headless GL context");
    OpenGLSuite* gl = openGLSuite();
    const GLuint source = kybench::makeRgbaTexture(kWidth, kHeight);
    {
        GLRenderDestination previous(kWidth, kHeight);
        GLRenderDestination target(kWidth, kHeight);
        // The backdrop is cleared once, outside the timed loop. It must be bound first, since
        // glClear writes to whichever framebuffer is current.
        previous.bind();
        gl->glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
        gl->glClear(GL_COLOR_BUFFER_BIT);
        AEBlendPass pass(nullptr);
        pass.setViewport(kWidth, kHeight);
        pass.setSize(kWidth, kHeight);
        pass.setPreviousTexture(previous.texture(false));
        // The registration below supplies the mode, so one body serves both runs: Arg(3) gives 3
        // and Arg(27) gives 27.
        pass.setBlendMode(static_cast<int>(state.range(0)));
        pass.setAlpha(0.8f);
        const TimeUnit time;
        kybench::MovingPicture frame(kWidth, kHeight);
        for (auto _ : state) {
            frame.advance();
            kybench::uploadPicture(source, frame);
            target.bind();
            pass.render(GLTexture(source, false), time);
            kybench::readBackPicture(frame);
        }
    }
    gl->glDeleteTextures(1, &source);
}
// Multiply (per channel) and Color (through HSL).
BENCHMARK(BM_BlendPassFrame)->Arg(3)->Arg(27)->UseRealTime()->Unit(benchmark::kMillisecond);

// The constant exists for its initialiser, which registers the ratios before main runs. The
// strings must equal the reported names: UseRealTime appends "/real_time" and Arg(3) inserts "/3".
// Mode 27 is measured but has no ratio.
const bool kRatios = [] {
    kybench::RatioReporter::addRatio("full-screen pass / raw GL floor, 1920x1080",
                                     "BM_FullScreenPassFrame/real_time", "BM_RawGLFrame/real_time");
    kybench::RatioReporter::addRatio("Multiply blend pass / raw GL floor, 1920x1080",
                                     "BM_BlendPassFrame/3/real_time", "BM_RawGLFrame/real_time");
    return true;
}();

}  // namespace

KY_BENCHMARK_MAIN()
