#pragma once

namespace KYVideoEngine::Core {

class GLFrameBufferManager;

// What a pass asks of the object that owns it (in the render graph, a
// layer): its size, the framebuffer stack that offscreen passes push their
// targets on, and the preview scale of its render root. Declared here so that
// passes need nothing of the graph.
class RenderPassOwner {
public:
    // The owner's size in pixels, at the preview scale when scaled is true.
    virtual int width(bool scaled) const = 0;
    virtual int height(bool scaled) const = 0;
    // Null when the owner has none (not part of a rendered graph).
    virtual GLFrameBufferManager* frameBufferManager() = 0;
    // A size in pixels at the preview scale of the owner's root; unchanged
    // without a root.
    virtual int scaleToPreview(int size) const = 0;

protected:
    virtual ~RenderPassOwner() = default;
};

}  // namespace KYVideoEngine::Core
