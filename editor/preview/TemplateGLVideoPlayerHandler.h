#pragma once

#include <atomic>
#include <cstdint>

#include "editor/preview/GLVideoPlayerHandler.h"

namespace KYZUVideoEngine::Cutbench {

// The preview's engine handler: a KYZUEditManager made on the render thread
// at the project's size and rate with audio on and the font table's default
// font, drawing into the preview's output texture. Without an engine it
// answers 1920 x 1080 at 30 frames per second, frame 0 and a total of 1,
// and does nothing. Its destructor leaves the engine alone: only release
// deletes it. The renderer calls it under the render mutex; the GUI thread
// reads its queries.
class TemplateGLVideoPlayerHandler : public GLVideoPlayerHandler {
public:
    TemplateGLVideoPlayerHandler();
    ~TemplateGLVideoPlayerHandler() override;

    // A second call keeps the engine it made first.
    KYEdit::KYZUEditManager* createRenderContext(bool flag, unsigned int texture, int width, int height,
                                                 int fps) override;
    void release() override;
    KYEdit::KYZUEditManager* editManager() override;
    void draw() override;
    void stepForward() override;
    // The audio moves to frame / fps seconds; with a rate that is not
    // positive only the picture moves.
    void seek(uint64_t frame) override;
    void lockDraw() override;
    void unlockDraw() override;
    int width() override;
    int height() override;
    double fps() override;
    uint64_t currentFrame() override;
    // Moves the engine's duration to the content's end (0.01 s at least) and
    // returns the content in whole frames. A time change: callers hold the
    // render mutex (GLVideoPlayer::lockedTotalFrames takes it).
    uint64_t totalFrames() override;
    uint64_t audioFrame() override;

private:
    // Set on the render thread, read by the GUI thread's queries.
    std::atomic<KYEdit::KYZUEditManager*> mEditManager{nullptr};
};

}  // namespace KYZUVideoEngine::Cutbench
