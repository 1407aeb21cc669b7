#pragma once

#include <cstdint>
#include <vector>

#include "Render/Core/Range.h"
#include "Render/GL/RenderPass.h"
#include "Render/Shape/PathCache.h"

namespace KYVideoEngine::Core {

class Brush;
class BrushShader;
class DrawableShape;
class GLShader;
struct OpenGLSuite;

// Draws the geometry of one cache of a drawable with one brush into the
// bound framebuffer: fills stencil, then cover (the path fans toggle the
// stencil, the even-odd rule; the cover quad paints where it says inside, or
// outside when the drawable is inverted), strokes as plain triangle strips.
// Keeps the brush and anti-alias flag it was made with: its programs are keyed
// by them. The target needs a stencil attachment of at least 8 bits.
class ShapePainter : public RenderPass {
public:
    static constexpr int kModeFill = 0;
    static constexpr int kModeConvexFill = 1;
    static constexpr int kModeStroke = 2;

    ShapePainter(Brush* brush, DrawableShape* drawable, bool isFill);
    ~ShapePainter() override;
    ShapePainter(const ShapePainter&) = delete;
    ShapePainter& operator=(const ShapePainter&) = delete;

    // Re-reads the cache after a rebuild.
    void setup(bool isFill);
    void draw(GLTexture input, const TimeUnit& time) override;

    int mode() const { return mMode; }
    bool isEmpty() const { return mEmpty; }
    Brush* brush() const { return mBrush; }
    bool antiAlias() const { return mAntiAlias; }
    float strokeMult() const { return mStrokeMult; }
    BrushShader* paintProgram() const { return mPaintProgram; }
    BrushShader* stencilProgram() const { return mStencilProgram; }

    static int countVertices(const std::vector<PathCache>& paths);

private:
    void setUniforms(GLShader* program);
    void drawFill();
    void drawConvexFill();
    void drawStroke();
    void beginStencil(OpenGLSuite* gl);
    void drawFans(OpenGLSuite* gl, int base);
    void coverAndFinish(OpenGLSuite* gl, int base);
    void drawFullOutputQuad(OpenGLSuite* gl);

    DrawableShape* mDrawable;
    std::vector<PathCache>* mPaths = nullptr;
    int mCoverOffset = 0;
    int mCoverCount = 0;
    Range* mRange = nullptr;
    int mMode = kModeFill;
    bool mEmpty = true;
    bool mAntiAlias;
    float mStrokeMult = 1.0f;
    Brush* mBrush;
    BrushShader* mPaintProgram = nullptr;
    BrushShader* mStencilProgram = nullptr;
    std::vector<float> mColorScratch;
    std::vector<float> mFragValues;
    uint32_t mCoverBuffer = 0;
    // The output size the cover buffer holds (-1: nothing sent yet).
    int mCoverWidth = -1;
    int mCoverHeight = -1;
};

}  // namespace KYVideoEngine::Core
