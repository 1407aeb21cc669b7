#pragma once

#include <cstdint>

#include <QSize>

#include "editor/preview/TemplateGLVideoPlayerHandler.h"

namespace KYZUVideoEngine::Cutbench {
class GLVideoPlayer;
class PlayerTexture;
}  // namespace KYZUVideoEngine::Cutbench

namespace kytest {

// The engine's own handler, with its seeks, draws and engine creation
// recorded in StandInCalls as "GLVideoPlayerHandler::seek(40)",
// "GLVideoPlayerHandler::draw" and
// "GLVideoPlayerHandler::createRenderContext(width, height, fps)".
class RecordingHandler : public KYZUVideoEngine::Cutbench::TemplateGLVideoPlayerHandler {
public:
    KYEdit::KYZUEditManager* createRenderContext(bool flag, unsigned int texture, int width, int height,
                                                 int fps) override;
    void draw() override;
    void seek(uint64_t frame) override;
};

// Records the player's engine locks in StandInCalls as
// "GLVideoPlayer::lockEditManager" and "GLVideoPlayer::unlockEditManager".
void recordEngineLocks(KYZUVideoEngine::Cutbench::GLVideoPlayer& player);
// Shows the player on the test's display and waits until its renderer has
// its context; false when the display gives none.
bool showPlayer(KYZUVideoEngine::Cutbench::GLVideoPlayer& player, QSize size = QSize(160, 90));
// Waits until the render thread has done what it was asked so far, then
// runs what it queued for the GUI thread.
void drainRenderThread(KYZUVideoEngine::Cutbench::GLVideoPlayer& player);
// A redraw, waited for.
void redrawAndWait(KYZUVideoEngine::Cutbench::GLVideoPlayer& player);
// Plays on, a frame asked at once: the render mutex changes hands first, so
// that what the render thread does next (the frame timer's ticks among it)
// follows what this thread did before, for a thread sanitizer too, which
// sees the render mutex but not Qt's event queues. False without a handler.
bool playOn(KYZUVideoEngine::Cutbench::GLVideoPlayer& player);
// The size of the renderer's output texture, (0, 0) without one.
QSize outputTextureSize(KYZUVideoEngine::Cutbench::GLVideoPlayer& player);

}  // namespace kytest
