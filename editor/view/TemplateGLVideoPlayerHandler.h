#pragma once

#include <cstdint>

#include "editor/view/GLVideoPlayerHandler.h"

namespace KYZUVideoEngine::Cutbench {

// The preview's engine handler: a KYZUEditManager made on the render thread
// at the project's size and rate with audio on, drawing into the preview's
// output texture. Without an engine it answers 1920 x 1080 at 30 frames per
// second, frame 0 and a total of 1, and does nothing. Its destructor leaves
// the engine alone: only release deletes it.
class TemplateGLVideoPlayerHandler : public GLVideoPlayerHandler {
public:
    TemplateGLVideoPlayerHandler();
    ~TemplateGLVideoPlayerHandler() override;

    KYEdit::KYZUEditManager* createRenderContext(bool flag, unsigned int texture, int width, int height,
                                                 int fps) override;
    void release() override;
    KYEdit::KYZUEditManager* editManager() override;
    void draw() override;
    void stepForward() override;
    void seek(uint64_t frame) override;
    void lockDraw() override;
    void unlockDraw() override;
    int width() override;
    int height() override;
    double fps() override;
    uint64_t currentFrame() override;
    uint64_t totalFrames() override;
    uint64_t audioFrame() override;

private:
    KYEdit::KYZUEditManager* mEditManager = nullptr;
};

}  // namespace KYZUVideoEngine::Cutbench
