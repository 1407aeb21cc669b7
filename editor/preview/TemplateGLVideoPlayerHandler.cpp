/*
 * Owns the engine behind one atomic pointer and forwards the renderer's calls to it. Each method
 * loads the pointer and falls back to a default or to doing nothing when it is null, so queries
 * work before createRenderContext and after release. Frames and seconds are converted with the
 * engine's own rate.
 */
#include "editor/preview/TemplateGLVideoPlayerHandler.h"

#include <QDebug>

#include "Render/Edit/KYZUAudioManager.h"
#include "Render/Edit/KYZUEditManager.h"
#include "Render/Edit/KYZUOptions.h"
#include "editor/helper/FontDataCache.h"

namespace KYZUVideoEngine::Cutbench {

namespace {

constexpr int kDefaultWidth = 1920;
constexpr int kDefaultHeight = 1080;
constexpr double kDefaultFps = 30.0;
// The shortest duration the engine is given: an empty project still has one
// frame to draw.
constexpr double kShortestDuration = 0.01;
// Content that ends on a frame boundary reaches it as seconds made from
// frames, which may fall a hair short of it: within this many frames, the
// boundary frame counts, as the clip models count frames.
constexpr double kFrameTolerance = 1e-6;

}  // namespace

TemplateGLVideoPlayerHandler::TemplateGLVideoPlayerHandler() = default;

TemplateGLVideoPlayerHandler::~TemplateGLVideoPlayerHandler() = default;

KYEdit::KYZUEditManager* TemplateGLVideoPlayerHandler::createRenderContext(bool /*flag*/,
                                                                           unsigned int texture, int width,
                                                                           int height, int fps) {
    if (KYEdit::KYZUEditManager* engine = mEditManager.load()) {
        qWarning("TemplateGLVideoPlayerHandler::createRenderContext: the engine exists; it is kept");
        return engine;
    }
    // The options are filled in before the engine is constructed from them.
    KYEdit::KYZUOptions options(width, height, fps);
    options.setDefaultFontFile(FontDataCache::instance()->defaultFontFile().toUtf8().toStdString());
    options.setEnableAudio(true);
    auto* engine = new KYEdit::KYZUEditManager(options, false, texture, -1);
    // Stored only after construction has finished, so a query on another thread finds either no
    // engine or a complete one.
    mEditManager.store(engine);
    return engine;
}

void TemplateGLVideoPlayerHandler::release() {
    // The pointer is cleared before the delete begins, so a query that starts meanwhile gets the
    // defaults. A second call deletes null, which does nothing.
    delete mEditManager.exchange(nullptr);
}

KYEdit::KYZUEditManager* TemplateGLVideoPlayerHandler::editManager() {
    return mEditManager.load();
}

void TemplateGLVideoPlayerHandler::draw() {
    if (KYEdit::KYZUEditManager* engine = mEditManager.load()) engine->draw();
}

void TemplateGLVideoPlayerHandler::stepForward() {
    if (KYEdit::KYZUEditManager* engine = mEditManager.load()) engine->stepForward();
}

void TemplateGLVideoPlayerHandler::seek(uint64_t frame) {
    KYEdit::KYZUEditManager* engine = mEditManager.load();
    if (!engine) return;
    // The picture moves first and does not depend on the sound: without an audio manager the seek
    // ends here.
    engine->setCurrentFrame(static_cast<int64_t>(frame));
    const double rate = fps();
    KYEdit::KYZUAudioManager* audio = engine->audioManager();
    if (!audio || rate <= 0) return;
    // Frame 45 at 30 fps puts the sound at 1.5 s. The division is done in float, so a time such as
    // 1/30 s arrives rounded to float precision.
    audio->setCurrentTime(static_cast<double>(static_cast<float>(frame) / static_cast<float>(rate)));
}

void TemplateGLVideoPlayerHandler::lockDraw() {
    if (KYEdit::KYZUEditManager* engine = mEditManager.load()) engine->waitDrawLock();
}

void TemplateGLVideoPlayerHandler::unlockDraw() {
    if (KYEdit::KYZUEditManager* engine = mEditManager.load()) engine->signalDrawLock();
}

int TemplateGLVideoPlayerHandler::width() {
    // Loaded once into a local, so the null test and the use see the same pointer.
    KYEdit::KYZUEditManager* engine = mEditManager.load();
    return engine ? engine->options().width(false) : kDefaultWidth;
}

int TemplateGLVideoPlayerHandler::height() {
    KYEdit::KYZUEditManager* engine = mEditManager.load();
    return engine ? engine->options().height(false) : kDefaultHeight;
}

double TemplateGLVideoPlayerHandler::fps() {
    KYEdit::KYZUEditManager* engine = mEditManager.load();
    return engine ? engine->options().fps() : kDefaultFps;
}

uint64_t TemplateGLVideoPlayerHandler::currentFrame() {
    KYEdit::KYZUEditManager* engine = mEditManager.load();
    return engine ? static_cast<uint64_t>(engine->currentFrame()) : 0;
}

// Not a plain query: it sets the engine's duration on the way, so calling it changes engine state.
uint64_t TemplateGLVideoPlayerHandler::totalFrames() {
    KYEdit::KYZUEditManager* engine = mEditManager.load();
    if (!engine) return 1;
    const double content = engine->contentMaxTime(false);
    engine->setDuration(content > 0 ? content : kShortestDuration);
    // The cast below truncates, hence the tolerance: content of 1.99999999 s at 30 fps is
    // 59.9999997 frames, which would count as 59, and with the tolerance counts as 60.
    const double frames = engine->contentMaxTime(false) * fps() + kFrameTolerance;
    return frames > 0 ? static_cast<uint64_t>(frames) : 0;
}

uint64_t TemplateGLVideoPlayerHandler::audioFrame() {
    KYEdit::KYZUEditManager* engine = mEditManager.load();
    // Null both without an engine and without an audio manager, so one test covers the two cases.
    KYEdit::KYZUAudioManager* audio = engine ? engine->audioManager() : nullptr;
    if (!audio) return 0;
    const double frames = audio->currentTime() * fps();
    // Rounds down: 0.99 s at 30 fps is 29.7 and gives frame 29. A negative time gives 0, since
    // casting a negative double to an unsigned type is undefined.
    return frames > 0 ? static_cast<uint64_t>(frames) : 0;
}

}  // namespace KYZUVideoEngine::Cutbench
