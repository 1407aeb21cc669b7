#pragma once

#include <rapidjson/fwd.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Render/Core/Mat4.h"
#include "Render/Core/TimeUnit.h"
#include "Render/Core/Vec3.h"
#include "Render/GL/RenderPass.h"
#include "Render/GL/RenderPassOwner.h"
#include "Render/Graph/LayerBounds.h"
#include "Render/Graph/TransformManager.h"

namespace KYVideoEngine::Core {

class Config;
class GLFrameBufferManager;
class RenderComp;
class RenderEffect;
class RenderManager;
class TimeRemapper;

// A layer of a composition: the base of audio-video, null, camera and
// adjustment layers and, through the audio-video layer, of compositions. It
// is a pass whose owner is the composition that holds it. It carries the
// layer's identity and flag word, its times (start, in point, duration,
// stretch, optional time remapper), its placement (transform track, fixed
// local matrix, parent layer and transform link, from which it builds local
// and world matrices in pixel and GL space) and its effect chain with the
// content box the effects enlarge.
class RenderLayer : public RenderPass, public RenderPassOwner {
public:
    // The layer flag word.
    static constexpr int32_t kFlagAudioVideo = 0x1;
    // Never set in this system; a matte candidate with it is refused.
    static constexpr int32_t kFlagNoMatte = 0x2;
    static constexpr int32_t kFlagCamera = 0x4;
    static constexpr int32_t kFlagTextSource = 0x8;
    static constexpr int32_t kFlagSolidSource = 0x40;
    static constexpr int32_t kFlagImageSource = 0x80;
    static constexpr int32_t kFlagAdjustment = 0x200;
    // Not renderable.
    static constexpr int32_t kFlagNull = 0x400;
    static constexpr int32_t kFlagCompSource = 0x1000;
    static constexpr int32_t kFlagImageSequenceSource = 0x4000;
    static constexpr int32_t kFlagVideoSource = 0x8000;
    static constexpr int32_t kFlag3D = 0x10000;
    // A composition layer drawn inline in its host.
    static constexpr int32_t kFlagCollapse = 0x20000;

    // Space arguments of layerPointToComp / compPointToLayer.
    static constexpr int32_t kPixelSpace = 0;
    static constexpr int32_t kGLSpace = 1;

    RenderLayer(RenderComp* parent, int32_t flags, bool offscreen);
    // Same uuid, keys, times, stretch, time remapper, switches, links,
    // transform track and local matrices; every effect cloned for the copy
    // (one that can't be cloned is left out). The content box starts empty.
    RenderLayer(const RenderLayer& other);
    RenderLayer& operator=(const RenderLayer&) = delete;
    ~RenderLayer() override;

    // ---- pass slots ----
    // The layer's draw: its effect chain (applyEffects).
    void draw(GLTexture input, const TimeUnit& time) override;
    // Sets up every effect.
    void setup() override;
    // Drops the transform caches, releases every effect and the own destination.
    void release() override;
    // With effects the pass takes the base size (the chain enlarges it while
    // drawing); without, an empty content box is reset to the base size.
    void update(const TimeUnit& time) override;
    // Reads the layer object of template JSON; keys of the wrong form are
    // ignored and leave the field as it was; effects are appended.
    void load(const rapidjson::Value& value, Config* config) override;
    // The last applicable effect's output, else the pass's own.
    GLTexture outputTexture() const override;
    bool isAnimated() const override;

    // ---- layer slots ----
    // False for null layers.
    virtual bool isRenderable() const;
    // Called for every enabled, active layer before the composition draws.
    virtual void prepareFrame(const TimeUnit& compTime);
    virtual TimeUnit startTime() const { return mStartTime; }
    virtual TimeUnit inPoint() const { return mInPoint; }
    virtual TimeUnit outPoint() const { return mInPoint + mDuration; }
    virtual TimeUnit duration() const { return mDuration; }
    // Each keeps the stored rate and takes the argument's seconds.
    virtual void setStartTime(const TimeUnit& time);
    virtual void setInPoint(const TimeUnit& time);
    virtual void setDuration(const TimeUnit& time);
    // Start and in point move by offset; the duration stays.
    virtual void shiftTime(const TimeUnit& offset);
    // The local time at the parent composition's current time (no remapping).
    virtual TimeUnit currentTime() const;
    virtual bool isActive() const;
    // The parent composition's, or null without one.
    GLFrameBufferManager* frameBufferManager() override;
    // Stores it, makes it the pass's owner and marks it dirty.
    virtual void setParentComp(RenderComp* comp);
    // The parent composition's root, or null without a parent.
    virtual RenderManager* rootManager();

    // ---- as the owner of its passes (effects, styles, masks, composite) ----
    // The layer's size as a pass has it: its own, else its owner's.
    int width(bool scaled) const override { return RenderPass::width(scaled); }
    int height(bool scaled) const override { return RenderPass::height(scaled); }
    // Through the render settings of the layer's root.
    int scaleToPreview(int size) const override;
    // The layer that owns this one (its parent composition), or null. Every
    // pass of the graph is owned by a layer.
    RenderLayer* owner() const { return static_cast<RenderLayer*>(RenderPass::owner()); }

    // ---- identity and switches ----
    std::string uuid() const { return mUuid; }
    // Compares without copying (lookups by uuid run for every matrix).
    bool hasUuid(const std::string& uuid) const { return mUuid == uuid; }
    std::string uiKey() const { return mUiKey; }
    std::string uiExtra() const { return mUiExtra; }
    std::string parentUuid() const { return mParentUuid; }
    std::string linkUuid() const { return mLinkUuid; }
    std::string linkCompName() const { return mLinkCompName; }
    void setUiKey(const std::string& key) { mUiKey = key; }
    void setParentUuid(const std::string& uuid) { mParentUuid = uuid; }
    // The layers of a collapsed composition follow their host layer this way.
    void setLink(const std::string& compName, const std::string& layerUuid);
    int32_t resampleMode() const { return mResampleMode; }
    void setResampleMode(int32_t mode) { mResampleMode = mode; }
    bool isEnabled() const { return mEnabled; }
    void setEnabled(bool enabled);
    int32_t flags() const { return mFlags; }
    // Replaces the word, or ORs flags into it with add.
    void setFlags(int32_t flags, bool add);
    bool is3D() const { return (mFlags & kFlag3D) != 0; }
    bool isCollapsed() const { return (mFlags & kFlagCollapse) != 0; }
    bool isAdjustment() const { return (mFlags & kFlagAdjustment) != 0; }
    bool isCamera() const { return mCameraMarker; }
    bool collapsedWithEffects() const { return isCollapsed() && !mEffects.empty(); }

    LayerBounds& bounds() { return mBounds; }
    const LayerBounds& bounds() const { return mBounds; }
    RenderComp* parentComp() const { return mParentComp; }
    // The "parent" layer in the same composition, or null.
    RenderLayer* parentLayer() const;
    // The linked layer in the composition of that name (the root itself or
    // a registered one), or null.
    RenderLayer* linkedLayer() const;

    // ---- time ----
    double stretch() const { return mStretch; }
    void setStretch(double stretch) { mStretch = stretch; }
    bool isReversed() const { return mStretch < 0.0; }
    TimeRemapper* timeRemapper() const { return mTimeRemapper.get(); }
    // Stores a copy (none for null).
    void setTimeRemapper(const TimeRemapper* remapper);
    // Start, in point and duration keep their seconds and take the rate:
    // the composition re-times its layers when its own rate changes.
    void setTimesAtRate(double rate);
    // The results are at the parent composition's frame rate.
    TimeUnit toLocalTime(const TimeUnit& compTime) const;
    TimeUnit applyTimeRemap(const TimeUnit& localTime) const;
    TimeUnit compToLayerTime(const TimeUnit& compTime) const;
    TimeUnit layerToCompTime(const TimeUnit& localTime) const;
    // From 1e-6 s before the in point to 1e-6 s before the out point (either
    // order); never with a stretch of 0.
    bool isActiveAt(const TimeUnit& compTime) const;
    // Whether a time-based source (video, sequence, GIF, composition,
    // provider) has content at the time; true for every other layer.
    bool hasSourceContentAt(const TimeUnit& compTime) const;

    // ---- placement ----
    TransformManager& transform() { return mTransform; }
    const TransformManager& transform() const { return mTransform; }
    Mat4& localGLMatrix() { return mGLLocalMatrix; }
    Mat4& localPixelMatrix() { return mPixelLocalMatrix; }
    // m in pixel space; its GL form is taken at the owner's unscaled size.
    void setLocalMatrix(const Mat4& m);

    // Keyframe setters (dirty) and evaluated values; frames are composition
    // frames, rotations in degrees.
    void setAnchorAt(const Vec3& anchor, int64_t frame);
    void setPositionAt(const Vec3& position, int64_t frame);
    void setScaleAt(const Vec3& scale, int64_t frame);
    void setRotationAt(const Vec3& degrees, int64_t frame);
    void setOpacityAt(float opacity, int64_t frame);
    void setTransformAt(const Vec3& anchor, const Vec3& position, const Vec3& rotation, const Vec3& scale,
                        int64_t frame = 0);
    Vec3 anchorAt(int64_t frame) const { return mTransform.anchorAt(frame); }
    Vec3 positionAt(int64_t frame) const { return mTransform.positionAt(frame); }
    Vec3 scaleAt(int64_t frame) const { return mTransform.scaleAt(frame); }
    Vec3 rotationAt(int64_t frame) const { return mTransform.rotationAt(frame); }
    // The own opacity times the linked layer's (one level) and the opacity
    // scale; a parent's opacity does not enter.
    float opacityAt(int64_t frame) const;
    float opacity() const;
    // A factor over the keyed opacity that the layer's owner sets frame by
    // frame (a bubble's plate follows the opacity of its words); 1 at first,
    // clamped to 0..1. A change marks the layer dirty. Drawing thread.
    void setOpacityScale(float scale);
    float opacityScale() const { return mOpacityScale; }
    // Loads the track (false) or sets keyframes from the current frame on.
    void setTransformJson(const rapidjson::Value& value, bool atCurrentFrame);

    // Matrices. The inner family takes withBase (the anchor offset) and never
    // scales; the world forms multiply in the parent's world matrix (at the
    // current frame the link's when there is no parent), followed to the top.
    // The outer family includes the base and can scale to the preview.
    Mat4 glLocalTransformAt(int64_t frame, bool withBase);
    Mat4 glLocalTransform2DAt(int64_t frame, bool withBase);
    Mat4 glWorldTransform(bool withBase);
    Mat4 glWorldTransform2D(bool withBase);
    Mat4 glWorldTransformAt(int64_t frame, bool withBase);
    Mat4 glWorldTransform2DAt(int64_t frame, bool withBase);
    Mat4 pixelLocalTransformAt(int64_t frame, bool withBase);
    Mat4 pixelLocalTransform2DAt(int64_t frame, bool withBase);
    Mat4 pixelWorldTransform(bool withBase);
    Mat4 pixelWorldTransform2D(bool withBase);
    Mat4 pixelWorldTransformAt(int64_t frame, bool withBase);
    Mat4 pixelWorldTransform2DAt(int64_t frame, bool withBase);

    Mat4 localMatrixAt(int64_t frame, bool scaled);
    Mat4 worldMatrix(bool scaled);
    Mat4 worldMatrixAt(int64_t frame, bool scaled);
    Mat4 pixelLocalMatrixAt(int64_t frame, bool scaled);
    Mat4 pixelLocalMatrix2DAt(int64_t frame, bool scaled);
    Mat4 pixelWorldMatrix(bool scaled);
    Mat4 pixelWorldMatrixAt(int64_t frame, bool scaled);
    Mat4 pixelWorldMatrix2DAt(int64_t frame, bool scaled);

    // space 0 pixel, 1 GL; any other space leaves the point as it is.
    Vec3 layerPointToComp(const Vec3& point, int32_t space, int64_t frame);
    Vec3 compPointToLayer(const Vec3& point, int32_t space, int64_t frame);

    // ---- effects (the layer owns them; every change marks dirty) ----
    void addEffect(RenderEffect* effect);
    void insertEffect(RenderEffect* effect, size_t index);
    void removeEffect(RenderEffect* effect, bool destroy);
    size_t effectCount() const { return mEffects.size(); }
    size_t applicableEffectCount() const;
    RenderEffect* effectAt(size_t index) const;
    // Whether the first applicable effect reads an input of rows from the
    // top (RenderEffect::readsFlippedInput); false without one.
    bool firstEffectReadsFlippedInput() const;
    RenderEffect* findEffect(const std::string& matchName) const;
    // Runs the applicable effects in order, each on the previous one's
    // output. Collapsed and adjustment layers run them at the composition's
    // size on input and end at their own size again; any other layer starts
    // from its input texture at the base size, takes back the previous
    // frame's shift of the pixel local matrix and shifts it by the margin of
    // every effect that enlarged the content box. Afterwards the pass has
    // the content box's size and outputTexture() is the last effect's output.
    void applyEffects(GLTexture input, const TimeUnit& time);
    // For an adjustment layer laid at full strength over the picture below:
    // the chain as applyEffects runs it, its last effect drawing straight
    // into the bound target (RenderEffect::drawIntoTarget) when it can.
    // True when it did: the target then holds what the composite would
    // have made of the output, and outputTexture() is stale.
    bool applyEffectsIntoTarget(GLTexture input, const TimeUnit& time);
    // The content box the applicable effects would make at the time, and
    // the pixel local matrix shifted by their margins; the layer's own box
    // and matrices stay as they are.
    LayerBounds expandedBounds(const TimeUnit& time, Mat4& outMatrix);

protected:
    // Camera layers build their GL world matrices from the pixel ones.
    void setCameraMarker(bool marker) { mCameraMarker = marker; }
    // Marks the parent composition dirty.
    void markDirty();
    // The frame of the parent composition's current time.
    int64_t currentFrame() const;
    // The parent composition's frame rate (6000 without one).
    double compFrameRate() const;
    RenderManager* root() const { return const_cast<RenderLayer*>(this)->rootManager(); }

private:
    enum class Space { Pixel, GL };
    // frame < 0 with atFrame false: the current-frame forms.
    struct MatrixRequest {
        Space space = Space::Pixel;
        bool atFrame = false;
        int64_t frame = 0;
        bool withBase = false;
        bool flat = false;
    };
    // The layers a world-matrix walk is inside, innermost first, linked
    // through the walk's own stack frames: every matrix of every layer walks
    // one each frame, and none of them allocates.
    struct MatrixChain {
        const RenderLayer* layer = nullptr;
        const MatrixChain* outer = nullptr;
        size_t length = 0;
        bool contains(const RenderLayer* other) const;
    };
    Mat4 localTransform(const MatrixRequest& request);
    Mat4 worldTransform(const MatrixRequest& request, const MatrixChain* outer);
    Mat4 worldTransform(const MatrixRequest& request);
    // The layer whose world matrix this one's multiplies in, or null; a
    // layer already in chain (a cycle) counts as none, reported once.
    RenderLayer* matrixParent(bool currentFrameForm, const MatrixChain& chain);
    float compWidth() const;
    float compHeight() const;
    Mat4 scaledMatrix(const Mat4& m, bool pixelSpace);
    // The GL local matrix follows the pixel one, at the owner's size.
    void syncGLLocalMatrix();
    // Returns whether the last effect drew into the target (only asked for
    // with lastIntoTarget).
    bool runEffectsAtCompSize(GLTexture input, const TimeUnit& time, bool lastIntoTarget = false);
    void runEffectsOnContent(const TimeUnit& time);
    void loadRange(const rapidjson::Value& range);
    void loadRemap(const rapidjson::Value& remap, Config* config);
    void loadEffects(const rapidjson::Value& effects, Config* config);

    std::string mUuid;
    std::string mUiKey;
    std::string mUiExtra;
    TimeUnit mStartTime;
    TimeUnit mInPoint;
    TimeUnit mDuration;
    bool mEnabled = true;
    double mStretch = 1.0;
    std::unique_ptr<TimeRemapper> mTimeRemapper;
    std::string mParentUuid;
    std::string mLinkCompName;
    std::string mLinkUuid;
    RenderComp* mParentComp = nullptr;
    int32_t mFlags = 0;
    int32_t mResampleMode = 0;
    bool mCameraMarker = false;
    Mat4 mGLLocalMatrix;
    Mat4 mPixelLocalMatrix;
    LayerBounds mBounds;
    TransformManager mTransform;
    float mOpacityScale = 1.0f;
    std::vector<RenderEffect*> mEffects;
    bool mCycleReported = false;
    // The last parent lookup, good while the composition's list and the
    // parent uuid are as they were.
    struct ParentLookup {
        const RenderComp* comp = nullptr;
        uint64_t revision = 0;
        std::string uuid;
        RenderLayer* layer = nullptr;
    };
    mutable ParentLookup mParentLookup;
};

}  // namespace KYVideoEngine::Core
