#include "bench/editor_bench/EngineAlone.h"

#include <chrono>

#include "Render/Edit/KYZUEditManager.h"
#include "Render/Edit/KYZUOptions.h"
#include "Render/GL/OpenGLSuite.h"
#include "bench/editor_bench/BenchProjects.h"
#include "bench/support/RawGLFrame.h"

namespace kybench {

EngineAlone::EngineAlone(const Build& build) {
    if (!mThread.ready()) return;
    mThread.run([&] {
        mTarget = makeRgbaTexture(kBenchWidth, kBenchHeight);
        KYEdit::KYZUOptions options(kBenchWidth, kBenchHeight, kBenchRate);
        options.setEnableAudio(true);
        mManager = new KYEdit::KYZUEditManager(options, false, mTarget, -1);
        if (!build(*mManager)) {
            delete mManager;
            mManager = nullptr;
            return;
        }
        // As the preview's engine handler does before every play step: the
        // project lasts to the end of its content (a new engine's lasts one
        // frame, and each later frame would be held at frame 0).
        mManager->setDuration(mManager->contentMaxTime(false));
    });
}

EngineAlone::~EngineAlone() {
    if (!mThread.ready()) return;
    mThread.run([this] {
        delete mManager;
        const unsigned int name = mTarget;
        if (name != 0) KYVideoEngine::Core::openGLSuite()->glDeleteTextures(1, &name);
    });
}

double EngineAlone::drawFrames(int frames) {
    double ms = 0;
    if (!mManager) return ms;
    mThread.run([&] {
        KYVideoEngine::Core::OpenGLSuite* gl = KYVideoEngine::Core::openGLSuite();
        auto drawFrame = [&](int64_t frame) {
            mManager->setCurrentFrame(frame);
            mManager->draw();
            gl->glFinish();
            mManager->stepForward();
        };
        drawFrame(0);
        const auto start = std::chrono::steady_clock::now();
        for (int frame = 1; frame <= frames; ++frame) drawFrame(frame);
        ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        // The last frame drawn was frame frames, not one the project held.
        if (mManager->currentFrame() != frames + 1) ms = -1;
    });
    return ms;
}

}  // namespace kybench
