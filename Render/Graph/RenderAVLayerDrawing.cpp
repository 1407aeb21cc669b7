// The per-frame half of RenderAVLayer: preparing the track matte and the
// source frame, the three drawing paths (ordinary, adjustment, collapsed
// with effects) through the composite pass, and the layer-style chain.
#include "Render/Core/Affine.h"
#include "Render/GL/AEBlendPass.h"
#include "Render/GL/AEBlendPass2.h"
#include "Render/GL/GLFrameBufferManager.h"
#include "Render/GL/GLRenderDestination.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/GL/StencilBuffer.h"
#include "Render/Graph/CompositeRenderPass.h"
#include "Render/Graph/MaskRender.h"
#include "Render/Graph/RenderAVLayer.h"
#include "Render/Graph/RenderCameraLayer.h"
#include "Render/Graph/RenderComp.h"
#include "Render/Graph/RenderLayerStyle.h"
#include "Render/Graph/RenderManager.h"
#include "Render/Media/AVSource.h"
#include "Render/Shape/DrawableShape.h"
#include "Render/log/corelog.h"

namespace KYVideoEngine::Core {
namespace {

// Clears only the colour of whichever target is bound, so it is called after the push of the
// target it is meant for. Transparent black makes the pixels that no later pass touches count as
// empty when the picture is blended.
void clearColour(OpenGLSuite* gl) {
    gl->glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    gl->glClear(GL_COLOR_BUFFER_BIT);
}

Vec2 scaledSizeOf(RenderPass& pass) {
    return Vec2(static_cast<float>(pass.width(true)), static_cast<float>(pass.height(true)));
}

}  // namespace

// ---- update and release ----

void RenderAVLayer::update(const TimeUnit& compTime) {
    // The mask is left to draw(), which renders it itself. A layer used as a simple track matte
    // gets only this update, which is enough because prepareTrackMatte sends layers with an active
    // mask down the other path.
    updateAt(compTime, false);
}

void RenderAVLayer::updateAt(const TimeUnit& compTime, bool renderMask) {
    prepareTrackMatte(compTime);
    RenderLayer::update(compTime);
    prepareSource(compTime);
    // Comes last because prepareSource settles the source texture and, for text, the transform and
    // projection of the mask's shape. Adjustment layers are left out: their mask is rendered from
    // the effects' output, which drawAdjustment produces.
    if (renderMask && hasActiveMask() && !isAdjustment()) mMask->render(sourceTexture(), compTime);
}

void RenderAVLayer::prepareTrackMatte(const TimeUnit& compTime) {
    // A matte left over from a frame that was prepared but not drawn.
    giveBackTrackMatte();
    // Emptied up front so that the early returns below leave no texture of a destination that has
    // just gone back to the composition.
    mTrackMatteTexture = GLTexture();
    RenderLayer* matte = trackMatteLayer();
    if (!matte || !matte->isActive() || !matte->isRenderable()) return;
    auto* av = dynamic_cast<RenderAVLayer*>(matte);
    // Simple means that the layer's output texture is already its whole picture apart from
    // position and opacity, and setTrackMatte can hand those two to the composite pass. A camera,
    // a mask, an effect or a style needs a real render. A matte that is not a RenderAVLayer has no
    // mask or styles to ask about.
    const bool simple = !matte->is3D() && !matte->isCollapsed() && matte->applicableEffectCount() == 0 &&
                        (!av || (!av->hasActiveMask() && av->layerStyleCount() == 0));
    if (simple) {
        // Used through its own output; the composite pass places it.
        matte->update(compTime);
        mTrackMatteTexture = matte->outputTexture();
        return;
    }
    // For such a layer prepareSource prepares the source without rendering it, because the
    // composition draws its contents inline, so there is no single picture to use. The matte
    // texture stays empty.
    if (matte->isCollapsed() && (matte->flags() & kFlagCompSource) && !(av && av->needsOffscreen())) {
        logError("Not support collapsed composite as a TrkMat layer");
        return;
    }
    RenderComp* comp = parentComp();
    GLFrameBufferManager* frameBuffers = frameBufferManager();
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!comp || !frameBuffers || !gl) return;
    GLRenderDestination* destination = comp->acquireTempDestination();
    frameBuffers->push(destination);
    clearColour(gl);
    // The empty input keeps the layers below out of the matte. The layer is drawn where it lies in
    // the composition, which is why setTrackMatte gives this kind of matte an identity matrix and
    // the composition's size.
    matte->render(GLTexture(), compTime);
    frameBuffers->pop(false);
    // Kept borrowed past this method, because the texture stored next belongs to it and the
    // composite pass samples it later. draw() gives it back at its end.
    mTrackMatteDestination = destination;
    mTrackMatteTexture = destination->texture(false);
}

void RenderAVLayer::giveBackTrackMatte() {
    // Safe to repeat: the pointer is cleared after the return, so the calls from the next
    // preparation, from draw() and from release() cannot hand the same destination back twice.
    if (!mTrackMatteDestination) return;
    if (RenderComp* comp = parentComp()) comp->releaseTempDestination(mTrackMatteDestination);
    mTrackMatteDestination = nullptr;
}

void RenderAVLayer::prepareSource(const TimeUnit& compTime) {
    AVSource* src = source();
    if (!src) return;
    // With styles, an active mask or an applicable effect, needsOffscreen() holds and the
    // composition is rendered to a picture further down like other sources.
    if (src->sourceType() == AVSource::kTypeComp && isCollapsed() && !needsOffscreen()) {
        // Drawn inline by the composition: prepared, not rendered.
        src->prepareFrame(this, compToLayerTime(compTime), false);
        return;
    }
    // Text is the one type prepared at the composition's time; the others get the time converted
    // to the layer's own.
    if (src->sourceType() != AVSource::kTypeText) {
        src->prepareFrame(this, compToLayerTime(compTime), true);
        return;
    }
    src->prepareFrame(this, compTime, true);
    // The base matrix moves the text frame to where its text box lies. An
    // empty track leaves its base matrix out, so a text layer without
    // keyframes (a template's untransformed text) gets its resting one.
    const Vec2 origin = src->textOrigin(false);
    if (transform().keyframes().empty()) transform().keyframeAt(0);
    transform().setAnchorOffset(Vec3(-origin.x(), -origin.y(), 0.0f));
    DrawableShape* shape = hasActiveMask() ? mMask->shape() : nullptr;
    if (shape) {
        // The mask's shape lives in scaled pixels, unlike the anchor offset above, so it takes the
        // scaled origin. With an origin of (10, 4), a path point at (30, 20) moves to (20, 16)
        // within the text frame.
        const Vec2 scaledOrigin = src->textOrigin(true);
        Affine shift;
        shift.makeTranslation(-scaledOrigin.x(), -scaledOrigin.y());
        shape->setTransform(shift);
    }
    const int w = src->width(false);
    const int h = src->height(false);
    // Text can change size from frame to frame. Only then are the pass size, the bounds and the
    // mask's projection redone; the origin shifts above are refreshed each time.
    if (width(false) == w && height(false) == h) return;
    setWidth(w);
    setHeight(h);
    bounds().setBaseSize(Vec2i(w, h));
    if (shape) {
        const float sw = static_cast<float>(width(true));
        const float sh = static_cast<float>(height(true));
        Mat4 projection;
        // Built from the size just set, with the middle of the frame as zero and y running
        // downwards: a scaled frame of 200 by 100 spans -100 to 100 across and -50 at the top to
        // 50 at the bottom.
        projection.setToOrtho(-sw / 2, sw / 2, sh / 2, -sh / 2, -1, 100);
        shape->setProjection(projection);
    }
}

void RenderAVLayer::release() {
    if (AVSource* src = source()) src->deactivate(this);
    // Released but not deleted, since the drawing methods use this pass without testing for null.
    // The three passes deleted below are created on demand behind a null test, so their pointers
    // have to be cleared.
    mCompositePass->release();
    if (mMask) mMask->release();
    for (RenderLayerStyle* style : mLayerStyles) style->release();
    delete mPreCompositePass;
    mPreCompositePass = nullptr;
    delete mStyleBlendPass;
    mStyleBlendPass = nullptr;
    delete mStyleCopyPass;
    mStyleCopyPass = nullptr;
    giveBackTrackMatte();
    mTrackMatteTexture = GLTexture();
    RenderLayer::release();
}

// ---- drawing ----

void RenderAVLayer::draw(GLTexture input, const TimeUnit& compTime) {
    // inputTexture() returns the mask's output while a mask is active, so the mask has to be
    // rendered before the paths below read it.
    if (hasActiveMask() && !isAdjustment()) mMask->render(sourceTexture(), compTime);
    if (isAdjustment()) {
        drawAdjustment(input, compTime);
    } else if (collapsedWithEffects()) {
        drawCollapsedWithEffects(input, compTime);
    } else {
        applyEffects(input, compTime);
        drawOrdinary(input, compTime);
    }
    // The composite pass has sampled the matte by now, so its destination can serve other layers.
    giveBackTrackMatte();
}

GLTexture RenderAVLayer::effectsOutput() const {
    // The qualified call bypasses the override of outputTexture() in this class and in derived
    // ones.
    return RenderLayer::outputTexture();
}

void RenderAVLayer::beginStyles() {
    // The pointer doubles as the signal for the style chain: each drawing path tests it after
    // compositing. Null means that the composite went straight into the composition's target, with
    // the opacity applied there.
    mStyleTarget = nullptr;
    if (mLayerStyles.empty()) {
        mCompositePass->setApplyOpacity(true);
        return;
    }
    beginTempTarget();
}

void RenderAVLayer::beginTempTarget() {
    RenderComp* comp = parentComp();
    GLFrameBufferManager* frameBuffers = frameBufferManager();
    OpenGLSuite* gl = readyOpenGLSuite();
    // Without one of these nothing is pushed and mStyleTarget stays null, so the layer is
    // composited without its styles.
    if (!comp || !frameBuffers || !gl) return;
    // The opacity is applied once, by the blend that ends the style chain.
    mCompositePass->setApplyOpacity(false);
    GLRenderDestination* target = comp->acquireTempDestination();
    frameBuffers->push(target);
    clearColour(gl);
    // Set only once the target is pushed, because drawLayerStyles answers a set pointer with
    // exactly one pop.
    mStyleTarget = target;
}

void RenderAVLayer::placePass(CompositeRenderPass& pass) {
    RenderComp* comp = parentComp();
    if (!comp) return;
    // A 2D layer needs only its world matrix and the composition's projection. A 3D layer takes
    // view and projection from the active camera; without one the pass keeps the matrices it had.
    if (!is3D()) {
        pass.setTransform(worldMatrix(true));
        pass.setProjection(comp->projection());
        return;
    }
    RenderCameraLayer* camera = comp->activeCamera();
    if (!camera) return;
    pass.setCamera(camera->viewMatrix(true));
    pass.setTransform(worldMatrix(true));
    pass.setProjection(camera->cameraMatrix());
}

void RenderAVLayer::setTrackMatte() {
    if (mMatteMode == 0) return;
    RenderLayer* matte = trackMatteLayer();
    CompositeRenderPass& pass = *mCompositePass;
    // A mode can be set while there is no usable next layer, for instance when it is a camera. The
    // pass is then told to composite without a matte.
    if (!matte) {
        pass.setMatteMode(0);
        return;
    }
    pass.setMatteMode(mMatteMode);
    pass.setMatteTexture(mTrackMatteTexture);
    // No destination means that the matte is used through its own output, still unplaced, so its
    // opacity, matrix and size go along.
    if (!mTrackMatteDestination) {
        pass.setMatteAlpha(matte->opacity());
        pass.setMatteTransform(matte->pixelWorldMatrix(true));
        pass.setMatteSize(scaledSizeOf(*matte));
    } else if (RenderComp* comp = parentComp()) {
        pass.setMatteTransform(Mat4());
        pass.setMatteSize(scaledSizeOf(*comp));
    }
}

void RenderAVLayer::drawOrdinary(GLTexture input, const TimeUnit& compTime) {
    CompositeRenderPass& pass = *mCompositePass;
    // Has to precede the render, since it may push the style target that the pass then draws into.
    beginStyles();
    pass.setAlpha(opacity());
    placePass(pass);
    pass.setSourceTexture(applicableEffectCount() == 0 ? inputTexture() : effectsOutput());
    // Set on each draw because drawCollapsedWithEffects puts the composition's size on this same
    // pass, and that would otherwise carry over.
    pass.setSourceSize(0, 0);
    setTrackMatte();
    pass.setResampleMode(resampleMode());
    pass.render(input, compTime);
    if (mStyleTarget) drawLayerStyles(mStyleTarget, input, compTime);
}

bool RenderAVLayer::compositesAsIs(GLTexture input) {
    // Full strength over a picture, the quad over the whole target, sampled
    // at the texel centres: the composite writes the adjusted picture as it
    // is (transparent black where it is transparent).
    if (input.id() == 0 || hasActiveMask() || !mLayerStyles.empty() || mMatteMode != 0 || mBlendMode != 0 ||
        is3D() || useGLBlending() || !(opacity() >= 1.0f))
        return false;
    RenderManager* root = rootManager();
    // Modes above 1 count only while the root has resampling enabled. Without a root it is taken
    // as enabled, which falls back to the full composite.
    if (resampleMode() > 1 && (!root || root->resamplingEnabled())) return false;
    CompositeRenderPass& pass = *mCompositePass;
    // The two questions below are about the pass's current matrices, so it has to be placed first.
    placePass(pass);
    return !pass.isRotated() && pass.coversViewport();
}

void RenderAVLayer::drawAdjustment(GLTexture input, const TimeUnit& compTime) {
    CompositeRenderPass& pass = *mCompositePass;
    RenderComp* comp = parentComp();
    GLFrameBufferManager* frameBuffers = frameBufferManager();
    GLRenderDestination* target = frameBuffers ? frameBuffers->current() : nullptr;
    // The picture below, adjusted at the composition's size; the last
    // effect may write the target itself, in place of the composite.
    if (compositesAsIs(input)) {
        // Success means that the picture is already in the target, so the stencil, matte and style
        // steps are skipped; nothing has been borrowed or attached yet. On false the composite
        // below takes over.
        if (applyEffectsIntoTarget(input, compTime)) return;
    } else {
        applyEffects(input, compTime);
    }
    const bool masked = hasActiveMask() && comp && target;
    // Off again for a frame without a mask.
    pass.setStencilTest(masked);
    // The stencil holds the shape; an inverted mask adjusts outside it.
    pass.setStencilInverted(masked && mMask->isInverted());
    bool stencilAttached = false;
    if (masked) {
        DrawableShape* shape = mMask->shape();
        // The shape may not exist before the mask's first update, so one is made here before the
        // matrices are handed over.
        if (!shape) {
            mMask->update(compTime);
            shape = mMask->shape();
        }
        if (shape) {
            RenderCameraLayer* camera = is3D() ? comp->activeCamera() : nullptr;
            if (camera) {
                shape->setProjection(camera->cameraMatrix());
                // The same camera and world matrix that placePass gives the composite, multiplied
                // into one because the shape takes a single view matrix. This keeps the stencil
                // lined up with the adjusted picture.
                shape->setViewMatrix(camera->viewMatrix(true) * worldMatrix(true));
            } else {
                shape->setProjection(comp->projection());
                shape->setViewMatrix(worldMatrix(true));
            }
        }
        int32_t stencil = -1;
        // The composition's buffer is lent only when its own destination is the one being drawn
        // to; in a borrowed target the mask's own stencil buffer is used. A value of -1 means that
        // neither was available and nothing gets attached.
        if (comp->destination() == target && comp->depthRenderbuffer() != 0) {
            // The composition's depth-and-stencil buffer is lent to the mask.
            stencil = static_cast<int32_t>(comp->depthRenderbuffer());
            mMask->setExternalStencil(stencil);
            mMask->render(effectsOutput(), compTime);
            mMask->clearExternalStencil();
        } else {
            mMask->render(effectsOutput(), compTime);
            if (StencilBuffer* own = mMask->stencilBuffer()) stencil = static_cast<int32_t>(own->id());
        }
        if (stencil >= 0) {
            target->attach(GLRenderDestination::Attachment::Stencil, stencil, false);
            stencilAttached = true;
        }
    }
    beginStyles();
    pass.setAlpha(opacity());
    placePass(pass);
    pass.setSourceTexture(masked ? mMask->outputTexture() : effectsOutput());
    pass.setSourceSize(0, 0);
    setTrackMatte();
    pass.setDetectRotation(false);
    pass.setResampleMode(resampleMode());
    pass.render(input, compTime);
    // The attachment lasts for this one composite, so later drawing into the target does not meet
    // this layer's mask.
    if (stencilAttached) target->detach(GLRenderDestination::Attachment::Stencil);
    if (mStyleTarget) drawLayerStyles(mStyleTarget, input, compTime);
}

void RenderAVLayer::drawCollapsedWithEffects(GLTexture input, const TimeUnit& compTime) {
    RenderComp* comp = parentComp();
    GLFrameBufferManager* frameBuffers = frameBufferManager();
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!comp || !frameBuffers || !gl) return;
    const int cw = comp->width(true);
    const int ch = comp->height(true);
    // The picture placed into a composition-sized destination first, so
    // that the effects see it where it lies.
    GLRenderDestination* placed = comp->acquireTempDestination();
    frameBuffers->push(placed);
    clearColour(gl);
    if (!mPreCompositePass) mPreCompositePass = new CompositeRenderPass(this, 0, 0, 0, 0, false);
    CompositeRenderPass& pre = *mPreCompositePass;
    // An ordinary source gets its opacity and world matrix in this first step, so the final
    // composite below uses alpha 1 and identity matrices; applying them there too would move and
    // fade the layer twice.
    if (!(flags() & kFlagCompSource)) {
        pre.setAlpha(opacity());
        placePass(pre);
        pre.setSourceSize(width(true), height(true));
    } else {
        // The composition places its layers itself (they follow this one).
        pre.setAlpha(1.0f);
        RenderCameraLayer* camera = is3D() ? comp->activeCamera() : nullptr;
        pre.setTransform(Mat4());
        if (camera) {
            pre.setCamera(camera->viewMatrix(true));
            pre.setProjection(camera->cameraMatrix());
        } else {
            pre.setProjection(comp->projection());
        }
        pre.setSourceSize(cw, ch);
    }
    pre.setSourceTexture(inputTexture());
    // The matte is left to the final composite, after the effects, so that it cuts their result
    // and is applied once.
    pre.setMatteMode(0);
    pre.setResampleMode(0);
    pre.setDetectRotation(true);
    pre.render(GLTexture(), compTime);
    // Popped before the effects run, because they sample this destination's texture and must not
    // draw into it at the same time.
    frameBuffers->pop(false);

    applyEffects(placed->texture(false), compTime);
    CompositeRenderPass& pass = *mCompositePass;
    beginStyles();
    pass.setAlpha(1.0f);
    pass.setCamera(Mat4());
    pass.setTransform(Mat4());
    pass.setProjection(comp->projection());
    // Without applicable effects the placed picture is itself the result.
    pass.setSourceTexture(applicableEffectCount() == 0 ? placed->texture(false) : effectsOutput());
    pass.setSourceSize(cw, ch);
    setTrackMatte();
    pass.setResampleMode(resampleMode());
    pass.setDetectRotation(false);
    pass.render(input, compTime);
    // Held until here because the effects and the composite may both sample it.
    comp->releaseTempDestination(placed);
    if (mStyleTarget) drawLayerStyles(mStyleTarget, input, compTime);
}

// ---- layer styles ----

void RenderAVLayer::drawLayerStyles(GLRenderDestination* styleTarget, GLTexture below,
                                    const TimeUnit& compTime) {
    mStyleTarget = nullptr;
    RenderComp* comp = parentComp();
    GLFrameBufferManager* frameBuffers = frameBufferManager();
    OpenGLSuite* gl = readyOpenGLSuite();
    if (!comp || !frameBuffers || !gl || !styleTarget) return;
    // The composition's target is current again.
    frameBuffers->pop(false);
    // Made on the first styled frame; a layer without styles never needs them.
    if (!mStyleBlendPass) mStyleBlendPass = new AEBlendPass(this);
    if (!mStyleCopyPass) mStyleCopyPass = new AEBlendPass2(this);
    GLRenderDestination* a = comp->acquireTempDestination();
    GLRenderDestination* b = comp->acquireTempDestination();
    // The two destinations take turns, as a texture cannot be read while it is being drawn to.
    // Between steps k is the next one to write and other(k) the last one written.
    auto other = [&](GLRenderDestination* d) { return d == a ? b : a; };
    gl->glDisable(GL_DEPTH_TEST);
    const GLTexture composite = styleTarget->texture(false);
    GLRenderDestination* k = a;
    bool firstStyle = true;
    // With two styles: the copy goes into a, the first style reads a and writes b, the second
    // reads b and writes a, and the final blend reads a.
    for (RenderLayerStyle* style : mLayerStyles) {
        frameBuffers->push(k);
        clearColour(gl);
        // Besides the chain's running picture, each style can see the layer's unstyled composite
        // and the picture below.
        style->setTextures(composite, below);
        if (firstStyle) {
            // The chain starts from a copy of the layer's own composite.
            mStyleCopyPass->setBlendMode(0);
            mStyleCopyPass->render(composite, compTime);
            frameBuffers->pop(false);
            k = other(k);
            frameBuffers->push(k);
            clearColour(gl);
            firstStyle = false;
        }
        style->render(other(k)->texture(false), compTime);
        frameBuffers->pop(false);
        k = other(k);
    }
    // The styled layer over the picture below, with the opacity, once.
    mStyleBlendPass->setAlpha(opacity());
    mStyleBlendPass->setBlendMode(0);
    mStyleBlendPass->setPreviousTexture(below);
    // beginStyles opens a style target only for a non-empty list, so on that path other(k) holds
    // the last style's result. With the pops balanced, this draws into the composition's target.
    mStyleBlendPass->render(other(k)->texture(false), compTime);
    comp->releaseTempDestination(a);
    comp->releaseTempDestination(b);
    // Returned last, since each style was given this target's texture as the unstyled composite.
    comp->releaseTempDestination(styleTarget);
}

}  // namespace KYVideoEngine::Core
