#pragma once

#include "Render/Core/Color.h"
#include "Render/GL/GLTexture.h"

namespace KYVideoEngine::Core {

// What a render root (of the graph above) hands its finished frame to instead of drawing it
// through its output pass: an export's own target, say. The root calls it
// once per frame, on the drawing thread with the context current, as the
// frame's last pass; it draws wherever it likes and leaves the framebuffer
// binding and the viewport as it found them.
class FrameOutput {
public:
    virtual ~FrameOutput() = default;

    // The frame's picture (rows as the texture's flag says, straight alpha),
    // to be laid over the background colour.
    virtual void drawFrame(GLTexture picture, const Color& background) = 0;
};

}  // namespace KYVideoEngine::Core
