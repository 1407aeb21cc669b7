#pragma once

#include "Render/Core/Affine.h"
#include "Render/Core/Mat4.h"
#include "Render/Core/Rect.h"
#include "Render/GL/RenderPass.h"
#include "Render/Shape/ShapeVertexBuffer.h"

namespace KYVideoEngine::Core {

class Brush;
class RenderPassOwner;
class Shape;
class ShapeFillCache;
class ShapePainter;
class ShapeStrokeCache;

// The entry of the shape renderer: a pass that fills one shape with one brush
// and strokes it with another into the bound framebuffer, which needs a
// stencil attachment of 8 bits or more. Owns its geometry caches, their
// vertex buffer and up to two painters; the shape and the brushes stay their
// owners' and must outlive their use here.
//
// Shape coordinates are output pixels (origin top left, y down). The model
// matrix holds the shape's 2-D transform in centred coordinates with y up;
// projection x view x model places it on the output. Geometry is rebuilt at
// the next update only when something that changes it was set; matrices and
// the inverted flag take effect at every draw. Setting another brush, or
// another anti-alias flag, replaces that painter at the next update, so a
// replaced brush may be deleted at once.
class DrawableShape : public RenderPass {
public:
    DrawableShape(RenderPassOwner* owner, bool offscreen);
    ~DrawableShape() override;
    DrawableShape(const DrawableShape&) = delete;
    DrawableShape& operator=(const DrawableShape&) = delete;
    static DrawableShape* create(RenderPassOwner* owner, bool offscreen);

    void setOwner(RenderPassOwner* owner) override;
    void update(const TimeUnit& time) override;
    void draw(GLTexture input, const TimeUnit& time) override;

    // Null detaches the shape: nothing is drawn until another one is set.
    void setShape(Shape* shape);
    void setFillBrush(Brush* brush);
    void setStrokeBrush(Brush* brush);
    void setAntiAlias(bool antiAlias);
    // A StrokeJoin and a StrokeCap.
    void setLineJoin(int join);
    void setLineCap(int cap);
    void setStrokeWidth(float width);
    void setMiterLimit(float limit);
    // When inverted, the fill covers everything outside the shape instead.
    void setInverted(bool inverted) { mInverted = inverted; }
    void markDirty() { mDirty = true; }

    // The shape's 2-D transform in output pixels, for the drawable's size.
    void setTransform(const Affine& a);
    void setProjection(const Mat4& m);
    void setViewMatrix(const Mat4& m);
    // Projection x view x model; the default projection is made when none is set.
    Mat4 mvpMatrix();
    // Of the stroke geometry when there is a stroke brush, else of the fill.
    Rect bounds();

    Shape* shape() const { return mShape; }
    Brush* fillBrush() const { return mFillBrush; }
    Brush* strokeBrush() const { return mStrokeBrush; }
    ShapeFillCache* fillCache() const { return mFillCache; }
    ShapeStrokeCache* strokeCache() const { return mStrokeCache; }
    ShapePainter* fillPainter() const { return mFillPainter; }
    ShapePainter* strokePainter() const { return mStrokePainter; }
    // The size of one output pixel in shape units.
    float pixelSize() const { return mPixelSize; }
    bool antiAlias() const { return mAntiAlias; }
    bool isInverted() const { return mInverted; }
    bool isDirty() const { return mDirty; }
    float strokeWidth() const { return mStrokeWidth; }
    float miterLimit() const { return mMiterLimit; }
    int lineJoin() const { return mLineJoin; }
    int lineCap() const { return mLineCap; }
    ShapeVertexBuffer& vertexBuffer() { return mVertexBuffer; }
    const Mat4& modelMatrix() const { return mModel; }

private:
    void setPixelSize();
    void ensureProjection();
    void dropPainter(ShapePainter*& painter);

    Shape* mShape = nullptr;
    Brush* mStrokeBrush = nullptr;
    Brush* mFillBrush = nullptr;
    bool mInverted = false;
    bool mAntiAlias = false;
    float mPixelSize = 1.0f;
    float mStrokeWidth = 3.0f;
    float mMiterLimit = 10.0f;
    Mat4* mView = nullptr;
    Mat4* mProjection = nullptr;
    Mat4 mModel;
    int mLineJoin = 2;
    int mLineCap = 2;
    ShapeFillCache* mFillCache;
    ShapeStrokeCache* mStrokeCache;
    ShapePainter* mFillPainter = nullptr;
    ShapePainter* mStrokePainter = nullptr;
    bool mDirty = true;
    // A transform of no scale: nothing can be seen, so nothing is drawn.
    bool mZeroScale = false;
    ShapeVertexBuffer mVertexBuffer;
};

}  // namespace KYVideoEngine::Core
