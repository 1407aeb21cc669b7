#pragma once

#include <cstdint>

namespace KYEdit {
class KYZUEditManager;
}

namespace KYZUVideoEngine::Cutbench {

// How the preview drives the engine: it creates the edit manager on the
// render thread, owns it, forwards the frame operations and answers the
// project's size, rate and frame counts, with defaults while no engine
// exists. The renderer calls it under the render mutex.
class GLVideoPlayerHandler {
public:
    virtual ~GLVideoPlayerHandler() = default;

    // Creates the engine drawing into the texture; the flag is unused.
    virtual KYEdit::KYZUEditManager* createRenderContext(bool flag, unsigned int texture, int width,
                                                         int height, int fps) = 0;
    // Deletes the engine, with a context of the preview's share group current.
    virtual void release() = 0;
    virtual KYEdit::KYZUEditManager* editManager() = 0;
    virtual void draw() = 0;
    virtual void stepForward() = 0;
    // The engine's frame and its audio position.
    virtual void seek(uint64_t frame) = 0;
    virtual void lockDraw() = 0;
    virtual void unlockDraw() = 0;
    virtual int width() = 0;
    virtual int height() = 0;
    virtual double fps() = 0;
    virtual uint64_t currentFrame() = 0;
    // The content length in frames; moves the engine's duration to it.
    virtual uint64_t totalFrames() = 0;
    virtual uint64_t audioFrame() = 0;
};

}  // namespace KYZUVideoEngine::Cutbench
