#pragma once

#include <string>

#include "Render/GL/GLShader.h"

namespace KYVideoEngine::Core {

class Brush;

// One GLSL program of the shape renderer, assembled from fixed pieces by a
// key: the brush kind, anti-aliased edges, or the stencil-only program.
class BrushShader : public GLShader {
public:
    // Key bits.
    static constexpr int kAntiAlias = 0x1;
    static constexpr int kLinear = 0x2;
    static constexpr int kRadial = 0x4;
    static constexpr int kSweep = 0x8;
    static constexpr int kStencil = 0x10;
    static constexpr int kLinearStops = 0x20;
    static constexpr int kFocalStops = 0x40;
    static constexpr int kSweepStops = 0x80;
    static constexpr int kSolid = 0x100;
    static constexpr int kColors = 0x200;
    static constexpr int kPaintMatrix = 0x400;
    static constexpr int kColorStops = 0x800;
    static constexpr int kImage = 0x1000;
    // Entries of the colour and stop arrays of the programs.
    static constexpr int kArraySize = 21;

    explicit BrushShader(int key);
    ~BrushShader() override;
    static BrushShader* create(int key);
    static int keyFor(const Brush* brush, bool antiAlias);

    int key() const { return mKey; }
    const std::string& vertexSource() const { return mVertexText; }
    const std::string& fragmentSource() const { return mFragmentText; }

private:
    static std::string buildVertexSource();
    static std::string buildFragmentSource(int key);

    int mKey;
    std::string mVertexText;
    std::string mFragmentText;
};

}  // namespace KYVideoEngine::Core
