#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Render/Core/Rect.h"
#include "Render/Core/Vec2.h"
#include "Render/GL/GLTexture.h"
#include "Render/Graph/FrameRequestMap.h"
#include "Render/Graph/RenderLayer.h"

namespace KYVideoEngine::Core {

class AEBlendPass;
class AEBlendPass2;
class Affine;
class AVSource;
class CompositeRenderPass;
class GLRenderDestination;
class MaskRender;
class RenderLayerStyle;
class Shape;

// The layer that shows a picture: the frame of one source of the root's
// pool, named by key, optionally clipped by a per-frame vector mask, run
// through the layer's effects, dressed with layer styles and composited into
// the composition with a blend mode, a track matte (the next layer) and, for
// 3D layers, the composition's camera. Compositions, adjustment layers and
// the visual tracks derive from it. It holds its source as a user only.
class RenderAVLayer : public RenderLayer {
public:
    explicit RenderAVLayer(RenderComp* parent);
    // Copies the layer, its mask and styles and a copy of its source made
    // through the root.
    RenderAVLayer(const RenderAVLayer& other);
    // As the copy, but with shareSource the copy shows the same source (by
    // key); a copying composition that duplicates sources itself uses it.
    RenderAVLayer(const RenderAVLayer& other, bool shareSource);
    ~RenderAVLayer() override;

    // Composites the layer over input (the composition's picture so far)
    // into the bound target: an ordinary layer after its effects, placed by
    // its world matrix (through the camera when 3D); an adjustment layer
    // runs its effects on input at the composition's size; a collapsed layer
    // with effects is placed into a composition-sized picture first, which
    // the effects then see. Layer styles, when there are any, dress the
    // layer's own composite and blend it over input with the opacity.
    void draw(GLTexture input, const TimeUnit& compTime) override;
    void setup() override;
    // Frees the GL objects of the passes, mask and styles; the style passes
    // go and are made again on demand.
    void release() override;
    // updateAt without rendering the mask.
    void update(const TimeUnit& compTime) override;
    // Prepares the frame: the track matte (the next layer's output, or that
    // layer rendered whole into a borrowed destination), the layer base, the
    // source frame, the style passes and, with renderMask, the mask.
    void updateAt(const TimeUnit& compTime, bool renderMask);
    // Keys "source", "blend", "matte", "mask" and "layerStyles", then those
    // of the layer base.
    void load(const rapidjson::Value& value, Config* config) override;
    // The last effect's output when it has a texture, else the input.
    GLTexture outputTexture() const override;
    // The mask's output while the mask is active, else the source texture.
    GLTexture inputTexture() const override;
    bool isAnimated() const override;
    // A valid source, or an adjustment layer with an applicable effect.
    bool isRenderable() const override;
    void setParentComp(RenderComp* comp) override;
    virtual void setMaskInverted(bool inverted);
    virtual void setMaskTransform(const Affine& transform);
    // Styles, adjustment, or a collapsed composition layer with an active
    // mask or an applicable effect.
    virtual bool needsOffscreen() const;
    // Whether drawing the layer into its composition would lay its input
    // texture over the whole of it unchanged: a 2D layer of the
    // composition's size placed exactly over it, at full opacity, without
    // effects, mask, matte, styles, blend mode or resampling filter, that
    // shows a picture rather than a composition.
    bool showsInputAsIs();
    // The video source whose decoded frame the layer would show as it is
    // this frame, with nothing drawn from it on the way (no crop, mask or
    // effect of the layer's owner); null (the default) when there is none
    // or the layer cannot tell.
    virtual AVSource* passThroughSource();
    // The matte first, then the source at the layer time, then the effects.
    virtual void collectSourceFrames(const TimeUnit& compTime, FrameRequestMap& requests);

    // ---- source ----
    // Stores the key; with resolveNow binds the source the root holds under it.
    void setSourceKey(const std::string& key, bool resolveNow);
    // Binds the source: takes its size as pass size and base size, registers
    // as a user and adds the source's flag bits (they are only ever added).
    void setSource(AVSource* source);
    // Unregisters, forgets the pointer and empties the key.
    void clearSource();
    // Forgets the pointer only (the key stays): the pool is deleting the
    // source, and the next source() looks the key up again.
    void forgetSource();
    std::string sourceKey() const { return mSourceKey; }
    // The bound source while its key matches, else the root's source under
    // the key (null when there is none).
    AVSource* source();
    GLTexture sourceTexture() const;

    // ---- modes, mask, styles ----
    void setBlendMode(int32_t mode);
    int32_t blendMode() const { return mBlendMode; }
    void setMatteMode(int32_t mode);
    int32_t matteMode() const { return mMatteMode; }
    // The next layer of the composition when a matte mode is set, unless it
    // is a camera or carries flag 2.
    RenderLayer* trackMatteLayer() const;
    CompositeRenderPass* compositePass() const { return mCompositePass; }
    MaskRender* mask() const { return mMask; }
    size_t layerStyleCount() const { return mLayerStyles.size(); }
    RenderLayerStyle* layerStyleAt(size_t index) const;
    // Makes the mask on first need (comp-sized for an adjustment layer) and
    // hands it the paths; the mask is enabled exactly when there are paths.
    void setMaskPaths(const std::vector<Shape*>& paths, bool take);
    bool hasActiveMask() const;
    bool useGLBlending() const { return false; }
    void setLastDepthTexture(uint32_t texture);
    // The matte prepared by the last update; empty without one.
    GLTexture trackMatteTexture() const { return mTrackMatteTexture; }
    bool hasTrackMatteDestination() const { return mTrackMatteDestination != nullptr; }
    CompositeRenderPass* preCompositePass() const { return mPreCompositePass; }

    // Borrows a destination of the composition, pushes it cleared and makes
    // it the style target, into which the composite pass then draws the
    // layer's own composite (without the opacity).
    void beginTempTarget();
    // Runs the styles as a chain between two borrowed destinations over the
    // style target's picture and blends the result over below with the
    // layer's opacity into the composition's target; every borrowed
    // destination goes back.
    void drawLayerStyles(GLRenderDestination* styleTarget, GLTexture below, const TimeUnit& compTime);

    // ---- geometry (composition pixels) ----
    void cornersAt(int64_t frame, Vec2& topLeft, Vec2& topRight, Vec2& bottomRight, Vec2& bottomLeft,
                   bool scaled);
    void corners(Vec2& topLeft, Vec2& topRight, Vec2& bottomRight, Vec2& bottomLeft, bool scaled);
    // Even-odd test against the corners.
    bool containsPointAt(int64_t frame, const Vec2& point, bool scaled);
    bool containsPoint(const Vec2& point, bool scaled);
    Rect boundsInComp(bool scaled);
    // The nearest and farthest camera-space depth of the corners;
    // (FLT_MAX, -FLT_MAX) for a 2D layer or without a camera.
    void depthRange(Vec2& range, const TimeUnit& compTime, bool atTime);

private:
    void copyFrom(const RenderAVLayer& other, bool shareSource);
    void loadLayerStyles(const rapidjson::Value& styles, Config* config);
    MaskRender* makeMask();
    Mat4 cornerMatrix(int64_t frame, bool scaled);
    void prepareTrackMatte(const TimeUnit& compTime);
    void prepareSource(const TimeUnit& compTime);
    void drawOrdinary(GLTexture input, const TimeUnit& compTime);
    void drawAdjustment(GLTexture input, const TimeUnit& compTime);
    // Whether the composite would lay the adjusted picture over input as it
    // is, so that the last effect may draw into the target instead.
    bool compositesAsIs(GLTexture input);
    void drawCollapsedWithEffects(GLTexture input, const TimeUnit& compTime);
    // The composite pass's opacity switch and style target for this frame.
    void beginStyles();
    // Places a compositing pass by the layer's world matrix, through the
    // camera for a 3D layer.
    void placePass(CompositeRenderPass& pass);
    void setTrackMatte();
    void giveBackTrackMatte();
    GLTexture effectsOutput() const;

    GLTexture mTrackMatteTexture;
    GLRenderDestination* mTrackMatteDestination = nullptr;
    AVSource* mSource = nullptr;
    std::string mSourceKey;
    int32_t mBlendMode = 0;
    int32_t mMatteMode = 0;
    CompositeRenderPass* mPreCompositePass = nullptr;
    CompositeRenderPass* mCompositePass = nullptr;
    MaskRender* mMask = nullptr;
    AEBlendPass* mStyleBlendPass = nullptr;
    AEBlendPass2* mStyleCopyPass = nullptr;
    std::vector<RenderLayerStyle*> mLayerStyles;
    GLRenderDestination* mStyleTarget = nullptr;
};

}  // namespace KYVideoEngine::Core
