#pragma once

namespace KYEdit {
class KYZUEditManager;
}

namespace KYZUVideoEngine::Cutbench {

// What the preview renderer calls around each draw, on the render thread
// with the render mutex held (so neither may take the engine lock):
// beforeDraw after the engine's current frame is set, afterDraw once a new
// frame is drawn and finished. The defaults do nothing. Nobody deletes a
// handler through this interface.
class GLVideoPlayerRendererFrameHandler {
public:
    virtual void beforeDraw(KYEdit::KYZUEditManager* /*manager*/) {}
    virtual void afterDraw(KYEdit::KYZUEditManager* /*manager*/) {}

protected:
    ~GLVideoPlayerRendererFrameHandler() = default;
};

}  // namespace KYZUVideoEngine::Cutbench
