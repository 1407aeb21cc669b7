#pragma once

#include <cstdint>
#include <memory>

namespace KYVideoEngine::Core {

class GLFrameBufferManager;
class GLRenderDestination;
class GLShader;

// Thins the matte a key effect produced: each pixel's alpha is multiplied by
// the least alpha found at the centre and at 16 points on a circle of the
// edge width around it (probes past the picture's border are held to it, so
// the border itself thins nothing), which takes a fringe of the width off
// the opaque area. The colour is kept. At width 0 every probe is the centre,
// so alpha a becomes a * a. Not an effect: the key effects own one each.
class KeyEdgeThinPass {
public:
    // The program is compiled on its first use.
    KeyEdgeThinPass();
    ~KeyEdgeThinPass();
    KeyEdgeThinPass(const KeyEdgeThinPass&) = delete;
    KeyEdgeThinPass& operator=(const KeyEdgeThinPass&) = delete;

    // One pass of the source (width x height pixels) through the owning
    // effect's quad buffer into target, pushed on frameBuffers and popped
    // again, or into the bound target when target is null. The blend state
    // stays as the caller set it.
    void draw(uint32_t quadBuffer, int width, int height, float edgeWidth, uint32_t source,
              GLRenderDestination* target, GLFrameBufferManager* frameBuffers);

    GLShader* shader() const { return mShader.get(); }

private:
    std::unique_ptr<GLShader> mShader;
};

}  // namespace KYVideoEngine::Core
