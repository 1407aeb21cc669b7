#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "Render/Core/Color.h"
#include "Render/GL/GLTexture.h"
#include "Render/GL/Yuv420Layout.h"
#include "Render/GL/YuvTransform.h"

namespace KYVideoEngine::Core {

class GLShader;

// Turns a picture into Y'CbCr 4:2:0 as an encoder takes it, in one pass into
// the bound target of the layout's texel size (an RGBA8 texture whose bytes
// are the packed samples, the picture's top row first). The picture (straight
// alpha, over the background colour as the output pass lays it) is converted
// pixel by pixel for luma; chroma averages each pair of pixels across (the
// last pixel of an odd row with itself) and filters the rows as swscale's
// bicubic halving does, so the samples are those of the software
// conversion. Needs the GL
// context current for every call; frees its objects when it goes.
class YuvPackPass {
public:
    YuvPackPass();
    ~YuvPackPass();
    YuvPackPass(const YuvPackPass&) = delete;
    YuvPackPass& operator=(const YuvPackPass&) = delete;

    // The picture is layout.width by layout.height pixels.
    void draw(GLTexture picture, const Yuv420Layout& layout, const Color& background,
              const YuvTransform& toYuv);

    // Floats per chroma row of the filter table: the first source row the
    // row's filter reads, then its weights (zero past its taps).
    static constexpr int kMaxTaps = 10;
    static constexpr int kFilterFloats = 12;
    // swscale's bicubic filters from height rows to (height + 1) / 2 chroma
    // rows, one entry of kFilterFloats per chroma row; rows outside the
    // picture are read as its edge rows.
    static std::vector<float> chromaRowFilters(int height);

private:
    void makeFilterTable(int height);
    void setPicture(GLShader& shader, GLTexture picture, const Yuv420Layout& layout, const Color& background);

    std::unique_ptr<GLShader> mLuma;
    std::unique_ptr<GLShader> mChroma;
    uint32_t mQuad = 0;
    uint32_t mSampler = 0;
    uint32_t mFilterTable = 0;
    int mFilterHeight = 0;
};

}  // namespace KYVideoEngine::Core
