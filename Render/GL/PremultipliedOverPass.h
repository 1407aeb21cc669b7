#pragma once

#include <cstdint>
#include <memory>

#include "Render/GL/GLTexture.h"
#include "Render/GL/PixelRect.h"

namespace KYVideoEngine::Core {

class GLShader;

// Lays a premultiplied picture over the straight-alpha picture in the bound
// target, within a region: the end of a batch of layers that were gathered
// by fixed-function blending. The result is the same "over" that the
// composite pass computes for a Normal layer, written back unpremultiplied;
// outside the region the target is left alone. Both textures have the
// target's size and are upright.
class PremultipliedOverPass {
public:
    PremultipliedOverPass();
    ~PremultipliedOverPass();
    PremultipliedOverPass(const PremultipliedOverPass&) = delete;
    PremultipliedOverPass& operator=(const PremultipliedOverPass&) = delete;

    // Copies the region of the target into scratch first and reads the
    // picture below from there; with scratch empty the target counts as
    // clear.
    void draw(GLTexture premultiplied, GLTexture scratch, const PixelRect& region);
    // Deletes the programs and the vertex buffer; the next draw makes them.
    void release();

private:
    GLShader& shaderFor(bool withBelow);

    // Over nothing, and over a picture below.
    std::unique_ptr<GLShader> mShaders[2];
    uint32_t mVertexBuffer = 0;
};

}  // namespace KYVideoEngine::Core
