#pragma once

#include <cstdint>
#include <memory>

#include "Render/GL/GLTexture.h"
#include "Render/GL/Yuv420Layout.h"
#include "Render/GL/YuvTransform.h"

namespace KYVideoEngine::Core {

class GLShader;

// Turns a decoded Y'CbCr 4:2:0 picture, uploaded as the RGBA8 texture of
// its packed samples (Yuv420Layout), into opaque RGBA in one pass into the
// bound target of the picture's size, its top row in the target's first
// row. Each chroma sample serves the 2 by 2 pixels it covers, as swscale's
// unscaled conversion places it (the engine keeps frames as planes only at
// the sizes where the video reader converts that way). Needs the GL context
// current; frees its objects when it goes.
class YuvUnpackPass {
public:
    YuvUnpackPass();
    ~YuvUnpackPass();
    YuvUnpackPass(const YuvUnpackPass&) = delete;
    YuvUnpackPass& operator=(const YuvUnpackPass&) = delete;

    void draw(GLTexture planes, const Yuv420Layout& layout, const YuvTransform& toRgb);

private:
    std::unique_ptr<GLShader> mShader;
    uint32_t mQuad = 0;
    uint32_t mSampler = 0;
};

}  // namespace KYVideoEngine::Core
