/*
 * Records what to draw, turns it into geometry and painters on update, and renders those painters
 * on draw. A setter that changes the geometry or a painter marks the drawable dirty; update() then
 * refreshes the caches and painters and clears the mark. A dirty drawable draws nothing, so an
 * update must come between such a change and the next draw. The transform and the view matrix also
 * set the pixel size, so a change of zoom can lead to a rebuild while a pure move does not.
 */
#include "Render/Shape/DrawableShape.h"

#include <cmath>

#include "Render/Core/MathUtils.h"
#include "Render/Core/PixelSpace.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/Shape/Shape.h"
#include "Render/Shape/ShapeFillCache.h"
#include "Render/Shape/ShapePainter.h"
#include "Render/Shape/ShapeStrokeCache.h"

namespace KYVideoEngine::Core {

// Both caches receive this before the members declared after them, such as the dirty flag and the
// vertex buffer, are initialised. Their constructors must not use those members.
DrawableShape::DrawableShape(RenderPassOwner* owner, bool offscreen)
    : RenderPass(owner, offscreen, 0, 0),
      mFillCache(new ShapeFillCache(this)),
      mStrokeCache(new ShapeStrokeCache(this)) {}

// The body runs before the members are destroyed, so the vertex buffer still exists while the
// caches and painters are deleted.
DrawableShape::~DrawableShape() {
    delete mFillCache;
    delete mStrokeCache;
    delete mFillPainter;
    delete mStrokePainter;
    delete mView;
    delete mProjection;
}

DrawableShape* DrawableShape::create(RenderPassOwner* owner, bool offscreen) {
    return new DrawableShape(owner, offscreen);
}

void DrawableShape::setOwner(RenderPassOwner* owner) {
    RenderPass::setOwner(owner);
}

// Takes the pointer by reference so that the member itself becomes null, which update() reads as a
// request for a new painter.
void DrawableShape::dropPainter(ShapePainter*& painter) {
    delete painter;
    painter = nullptr;
}

// Compares addresses only: setting the same shape again after editing it does not mark the
// drawable dirty.
void DrawableShape::setShape(Shape* shape) {
    if (shape == mShape) return;
    mShape = shape;
    mDirty = true;
}

void DrawableShape::setFillBrush(Brush* brush) {
    if (brush == mFillBrush) return;
    // The painter points to the brush it was made with and is keyed by its
    // kind: it goes with the old brush, and the next update makes a new one.
    mFillBrush = brush;
    dropPainter(mFillPainter);
    mDirty = true;
}

void DrawableShape::setStrokeBrush(Brush* brush) {
    if (brush == mStrokeBrush) return;
    mStrokeBrush = brush;
    dropPainter(mStrokePainter);
    mDirty = true;
}

void DrawableShape::setAntiAlias(bool antiAlias) {
    if (antiAlias == mAntiAlias) return;
    mAntiAlias = antiAlias;
    dropPainter(mFillPainter);
    dropPainter(mStrokePainter);
    mDirty = true;
}

void DrawableShape::setLineJoin(int join) {
    if (join == mLineJoin) return;
    mLineJoin = join;
    mDirty = true;
}

void DrawableShape::setLineCap(int cap) {
    if (cap == mLineCap) return;
    mLineCap = cap;
    mDirty = true;
}

void DrawableShape::setStrokeWidth(float width) {
    if (width == mStrokeWidth) return;
    mStrokeWidth = width;
    mDirty = true;
}

void DrawableShape::setMiterLimit(float limit) {
    if (limit == mMiterLimit) return;
    mMiterLimit = limit;
    mDirty = true;
}

// The size is read at this call, so after a change of size the transform has to be set again to
// match it.
void DrawableShape::setTransform(const Affine& a) {
    Mat4 m;
    m.setFromAffine(a);
    mModel = pixelToGLMatrix(m, static_cast<float>(width(false)), static_cast<float>(height(false)));
    setPixelSize();
}

// The projection does not enter the pixel size, so the geometry stays as it is.
void DrawableShape::setProjection(const Mat4& m) {
    if (!mProjection) mProjection = new Mat4(m);
    *mProjection = m;
}

void DrawableShape::setViewMatrix(const Mat4& m) {
    if (!mView) mView = new Mat4(m);
    *mView = m;
    setPixelSize();
}

void DrawableShape::setPixelSize() {
    const Mat4 m = mView ? *mView * mModel : mModel;
    const float s = m.toAffine().averageScale();
    // At no scale the pixel size would be infinite: the previous one stays
    // and nothing is drawn until the scale comes back.
    mZeroScale = !(s >= epsilon()) || !std::isfinite(s);
    if (mZeroScale) return;
    const float p = static_cast<float>(1.0 / static_cast<double>(s));
    // The comparison is with the last accepted size, so small steps add up until they pass
    // epsilon. A scale going from 1 to 2 takes the pixel size from 1 to 0.5 and forces a rebuild.
    if (absf(mPixelSize - p) > epsilon()) {
        mPixelSize = p;
        mDirty = true;
    }
}

void DrawableShape::ensureProjection() {
    if (mProjection) return;
    const float w = static_cast<float>(width(false));
    const float h = static_cast<float>(height(false));
    mProjection = new Mat4();
    // Centred on the origin: a width of 1920 spans -960 to 960. It is made once and does not
    // follow later changes of size.
    mProjection->setToOrtho(-w / 2.0f, w / 2.0f, h / 2.0f, -h / 2.0f, -1.0f, 100.0f);
}

Mat4 DrawableShape::mvpMatrix() {
    ensureProjection();
    return mView ? *mProjection * *mView * mModel : *mProjection * mModel;
}

Rect DrawableShape::bounds() {
    if (mStrokeBrush) return static_cast<ShapeCache*>(mStrokeCache)->bounds();
    if (mFillBrush) return static_cast<ShapeCache*>(mFillCache)->bounds();
    return {};
}

void DrawableShape::update(const TimeUnit& time) {
    RenderPass::update(time);
    ensureProjection();
    // Without a shape there is nothing to build; the drawable stays dirty
    // until one arrives.
    if (!mDirty || !mShape) return;
    if (mFillBrush) {
        mFillCache->update(true);
        if (mFillPainter) {
            mFillPainter->setup(true);
        } else {
            mFillPainter = new ShapePainter(mFillBrush, this, true);
        }
    }
    if (mStrokeBrush) {
        mStrokeCache->update(true);
        if (mStrokePainter) {
            mStrokePainter->setup(false);
        } else {
            mStrokePainter = new ShapePainter(mStrokeBrush, this, false);
        }
    }
    // Cleared last, once the geometry and painters of both brushes are ready for draw().
    mDirty = false;
}

void DrawableShape::draw(GLTexture input, const TimeUnit& time) {
    if (!mShape || mDirty || mZeroScale) return;
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!gl) return;
    gl->glDisable(GL_BLEND);
    gl->glDisable(GL_DEPTH_TEST);
    // The fill goes first, so the stroke lands on top where the two overlap.
    if (mFillPainter) mFillPainter->render(input, time);
    if (mStrokePainter) mStrokePainter->render(input, time);
}

}  // namespace KYVideoEngine::Core
