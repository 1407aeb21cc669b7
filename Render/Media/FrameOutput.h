#pragma once

#include <cstdint>
#include <memory>

#include "Render/Core/Color.h"
#include "Render/GL/GLTexture.h"
#include "Render/GL/Yuv420Layout.h"
#include "Render/Media/YuvColorSpace.h"

namespace KYVideoEngine::Core {

class KYPixelData;

// What a render root hands its finished frame to instead of drawing it
// through its output pass: an export's own target, say. The root calls it
// once per frame, on the drawing thread with the context current, as the
// frame's last pass; it draws wherever it likes and leaves the framebuffer
// binding and the viewport as it found them.
class FrameOutput {
public:
    virtual ~FrameOutput() = default;

    // The frame's picture, width by height (rows as the texture's flag says,
    // straight alpha), to be laid over the background colour. The texture
    // keeps the picture until the root draws its next frame.
    virtual void drawFrame(GLTexture picture, int width, int height, const Color& background) = 0;
    // The frame as it was decoded: an opaque full-frame picture in packed
    // Y'CbCr 4:2:0 (the texture of its samples, the top row first) in the
    // colour rules given. False, drawing nothing, when the output does not
    // take it so (another size or other rules): the root then hands the
    // picture converted to drawFrame.
    virtual bool drawPlanes(GLTexture planes, const Yuv420Layout& layout, const YuvColorSpace& colour) = 0;
    // The frame as it was decoded, still in memory and never uploaded: an
    // opaque full-frame picture in the cache's packed Y'CbCr 4:2:0 planes
    // and the colour rules they name. An output that takes it so (its size
    // and rules) keeps the reference for as long as it needs the samples:
    // the root then draws nothing for the frame. False: the root uploads it
    // and goes on as for any other picture.
    virtual bool takeDecoded(const std::shared_ptr<const KYPixelData>& /*frame*/) { return false; }
    // The frame's picture as drawFrame takes it, in the root's own texture,
    // which the root gives up so that its read can wait while the next
    // frames draw: the output keeps the texture and answers another one of
    // the same size and kind (createEmptyTexture's defaults), which the root
    // draws into from then on and deletes with its own. 0: the output does
    // not keep it, and the root hands the picture to drawFrame instead.
    // Called with the root's target still bound for drawing.
    virtual uint32_t keepFrame(GLTexture /*picture*/, int /*width*/, int /*height*/,
                               const Color& /*background*/) {
        return 0;
    }
};

}  // namespace KYVideoEngine::Core
