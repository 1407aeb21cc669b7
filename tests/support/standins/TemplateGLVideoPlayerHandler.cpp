// Test stand-in of the preview's engine handler: a real engine, made as the
// engine's own tests make one (on the test's EGL context, audio on), with
// the font table's default font as its owner gives it. The preview issue
// deletes this file when it builds the class.
#include "editor/view/TemplateGLVideoPlayerHandler.h"

#include "Render/Edit/KYZUAudioManager.h"
#include "Render/Edit/KYZUEditManager.h"
#include "Render/Edit/KYZUOptions.h"
#include "editor/helper/FontDataCache.h"
#include "tests/support/editor/StandInCalls.h"

namespace KYZUVideoEngine::Cutbench {

// Owns one engine and passes drawing, stepping, seeking and time queries on to it.
// createRenderContext() makes the engine and release() deletes it, and the other methods share the
// one pointer between them. Without an engine, actions do nothing and queries answer fixed values,
// such as 1920 by 1080 at 30 frames a second.
TemplateGLVideoPlayerHandler::TemplateGLVideoPlayerHandler() = default;

TemplateGLVideoPlayerHandler::~TemplateGLVideoPlayerHandler() = default;

// The returned manager stays owned by this handler, so a caller must not delete it. The recorded
// call holds only the size and frame rate, not the flag or the texture.
KYEdit::KYZUEditManager* TemplateGLVideoPlayerHandler::createRenderContext(bool /*flag*/,
                                                                           unsigned int texture, int width,
                                                                           int height, int fps) {
    kytest::StandInCalls::record(
        QStringLiteral("TemplateGLVideoPlayerHandler::createRenderContext(%1, %2, %3)")
            .arg(width)
            .arg(height)
            .arg(fps));
    KYEdit::KYZUOptions options(width, height, fps);
    options.setEnableAudio(true);
    options.setDefaultFontFile(FontDataCache::instance()->defaultFontFile().toUtf8().toStdString());
    mEditManager = new KYEdit::KYZUEditManager(options, false, texture, -1);
    return mEditManager;
}

void TemplateGLVideoPlayerHandler::release() {
    // Deleting null does nothing, so a second release() is harmless. Clearing the pointer puts
    // every query back on its fallback, but pointers handed out earlier are dead from here on.
    delete mEditManager;
    mEditManager = nullptr;
}

KYEdit::KYZUEditManager* TemplateGLVideoPlayerHandler::editManager() {
    return mEditManager;
}

void TemplateGLVideoPlayerHandler::draw() {
    if (mEditManager) mEditManager->draw();
}

void TemplateGLVideoPlayerHandler::stepForward() {
    if (mEditManager) mEditManager->stepForward();
}

void TemplateGLVideoPlayerHandler::seek(uint64_t frame) {
    if (!mEditManager) return;
    mEditManager->setCurrentFrame(static_cast<int64_t>(frame));
    if (KYEdit::KYZUAudioManager* audio = mEditManager->audioManager()) {
        // Audio is positioned in seconds, so the frame is divided as a float to keep the fraction:
        // frame 45 at 30 frames a second gives 1.5.
        audio->setCurrentTime(static_cast<double>(static_cast<float>(frame) / static_cast<float>(fps())));
    }
}

void TemplateGLVideoPlayerHandler::lockDraw() {
    if (mEditManager) mEditManager->waitDrawLock();
}

void TemplateGLVideoPlayerHandler::unlockDraw() {
    if (mEditManager) mEditManager->signalDrawLock();
}

int TemplateGLVideoPlayerHandler::width() {
    return mEditManager ? mEditManager->options().width(false) : 1920;
}

int TemplateGLVideoPlayerHandler::height() {
    return mEditManager ? mEditManager->options().height(false) : 1080;
}

double TemplateGLVideoPlayerHandler::fps() {
    return mEditManager ? mEditManager->options().fps() : 30;
}

uint64_t TemplateGLVideoPlayerHandler::currentFrame() {
    return mEditManager ? static_cast<uint64_t>(mEditManager->currentFrame()) : 0;
}

uint64_t TemplateGLVideoPlayerHandler::totalFrames() {
    if (!mEditManager) return 1;
    const double content = mEditManager->contentMaxTime(false);
    // Asking for the total also writes the engine's duration. Empty content gets 0.01 instead of
    // zero, and the length is then read again: 2.5 seconds at 30 frames a second is 75 frames.
    mEditManager->setDuration(content > 0 ? content : 0.01);
    return static_cast<uint64_t>(mEditManager->contentMaxTime(false) * fps());
}

uint64_t TemplateGLVideoPlayerHandler::audioFrame() {
    if (!mEditManager || !mEditManager->audioManager()) return 0;
    return static_cast<uint64_t>(mEditManager->audioManager()->currentTime() * fps());
}

}  // namespace KYZUVideoEngine::Cutbench
