#pragma once

#include <rapidjson/fwd.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "Render/Core/Vec2.h"
#include "Render/Edit/KYZURenderTrack.h"
#include "Render/Edit/tracks/KYGroupMember.h"
#include "Render/Edit/tracks/KYLazyPointer.h"
#include "Render/Edit/values/KYJsonWriter.h"
#include "Render/GL/GLTexture.h"
#include "Render/Graph/RenderAVLayer.h"

namespace KYVideoEngine::Core {
class AVSource;
class RenderComp;
}  // namespace KYVideoEngine::Core

namespace KYEdit {

class KYAnimationEffectManager;
class KYCompositeImpl;
class KYEditManagerInternal;
class KYFilterEffectManager;
class KYGenericEffectManager;
class KYKeyframeManagerImpl;
class KYTrackAnimationEffectManager;
class KYVideoEffectManager;

// The base of every visual track: a layer of its composite's render
// composition and the track the host sees. It keeps the timeline window
// (the stored source start, and offset and duration in material seconds,
// i.e. timeline seconds times speed()), the placement with its keyframes,
// the effect managers (made on first use) and the per-frame effect chain
// from the layer's input texture to the picture it shows, with the GL
// objects and sources that chain needs (made lazily on the drawing thread).
//
// The host sets placement values from its editing thread while frames are
// drawn: they are kept under a small mutex and copied once per frame.
// Structural objects (managers, keyframe slots) are made on the editing
// thread and read by the drawing thread under the keyframe lock; GL objects
// and sources are made and freed only on the drawing thread (or by tasks
// that the next draw runs).
class KYRenderTrackImpl : public KYVideoEngine::Core::RenderAVLayer,
                          public virtual KYZURenderTrack,
                          public KYGroupMember {
public:
    // Keyframe properties.
    static constexpr int kPropertyOpacity = 0;
    static constexpr int kPropertyPosition = 1;
    static constexpr int kPropertyScale = 2;
    static constexpr int kPropertyRotation = 3;
    static constexpr int kPropertyCount = 4;

    KYRenderTrackImpl(KYCompositeImpl* composite, int trackType);
    // A copy of other's placement, flags, times, effects and keyframes
    // under a new id, in no group, on composite.
    KYRenderTrackImpl(KYCompositeImpl* composite, const KYRenderTrackImpl& other);
    ~KYRenderTrackImpl() override;

    // ---- KYZUTrack ----
    bool isEnabled() override;
    void setEnabled(bool enabled) override;
    bool isLoop() override;
    void setLoop(bool loop) override;
    void setStartTime(double seconds) override;
    void setSourceStart(double seconds) override;
    void setOffset(double seconds) override;
    void setDuration(double seconds) override;
    double sourceStart() override;
    double startTime() override;
    double offset() override;
    double duration() override;
    bool containsTime(double seconds) override;
    KYZUTrackType type() override;
    std::string uuid() override;
    std::string groupId() override;
    KYZUComposite* composite() override;

    // ---- KYZURenderTrack ----
    KYZUVec2 position() override;
    KYZUVec2 scale() override;
    float rotation() override;
    float opacity() override;
    KYZUAffine affine() override;
    void setOpacity(float opacity) override;
    void setPosition(float x, float y) override;
    void setScale(float x, float y) override;
    void setRotation(float degrees) override;
    void setAffine(const KYZUAffine& affine) override;
    void fitToComposite(bool fill, int margin) override;

    bool addPathKeyframe(int property, int64_t timeMs, const KYZUVariant& value,
                         const KYZUSegmentPath& path) override;
    bool addKeyframe(int property, int64_t timeMs, const KYZUVariant& value,
                     KYZUProgressInterpolatorType type) override;
    bool setKeyframeValue(int property, int64_t timeMs, const KYZUVariant& value) override;
    bool setKeyframePath(int property, int64_t key, const KYZUSegmentPath& path) override;
    bool setKeyframeType(int property, int64_t key, KYZUProgressInterpolatorType type) override;
    float keyframeProgress(int property, int64_t key, KYZUVariant& from, KYZUVariant& to) override;
    void removeKeyframe(int property, int64_t timeMs) override;
    size_t keyframeCount(int property) override;
    std::map<int64_t, KYZUKeyFrameData> keyframes(int property) override;
    void removeAllKeyframes(int property) override;
    bool setKeyframes(int property, const std::map<int64_t, KYZUKeyFrameData>& frames) override;

    bool isVerticalFlip() override;
    bool isHorizontalFlip() override;
    void setVerticalFlip(bool flip) override;
    void setHorizontalFlip(bool flip) override;
    // The size of the track's own picture as the last frame (or the last
    // binding of its material) published it: the draw changes the layer's
    // own size while it shows a crop, a composition or an animation.
    int width() override;
    int height() override;
    // Against what the host sees: the time the composite last stood on, the
    // published size and the placement as set.
    bool hitTest(float x, float y) override;
    // The size the drawing thread makes the track's size-bound objects at
    // (its effect composition, texture and sources, the fit of its effects'
    // layers): the one published at the start of the frame, whatever a
    // kind's host-facing width() answers meanwhile (a media track's is the
    // crop as last set).
    int frameWidth() const { return mShownWidth.load(); }
    int frameHeight() const { return mShownHeight.load(); }

    KYZUFilterEffect* addFilterEffect(const KYZUResource& resource, double duration, int index,
                                      KYZU_ERROR_CODE* error) override;
    KYZUFilterEffect* addFilterEffectCopy(const KYZUFilterEffect* effect, int index,
                                          KYZU_ERROR_CODE* error) override;
    bool removeFilterEffect(const std::string& uuid) override;
    KYZUFilterEffect* filterEffect(const std::string& uuid) override;
    void filterEffects(std::vector<KYZUFilterEffect*>& out) override;
    size_t filterEffectCount() override;
    KYZUAnimationEffect* addAnimationEffect(const KYZUResource& resource, double duration, int index,
                                            KYZU_ERROR_CODE* error) override;
    KYZUAnimationEffect* addAnimationEffectCopy(const KYZUAnimationEffect* effect, int index,
                                                KYZU_ERROR_CODE* error) override;
    bool removeAnimationEffect(const std::string& uuid) override;
    KYZUAnimationEffect* animationEffect(const std::string& uuid) override;
    void animationEffects(std::vector<KYZUAnimationEffect*>& out) override;
    size_t animationEffectCount() override;
    KYZUVideoEffect* addVideoEffect(const KYZUResource& resource, double duration, int index,
                                    KYZU_ERROR_CODE* error) override;
    KYZUVideoEffect* addVideoEffectCopy(const KYZUVideoEffect* effect, int index,
                                        KYZU_ERROR_CODE* error) override;
    bool removeVideoEffect(const std::string& uuid) override;
    KYZUVideoEffect* videoEffect(const std::string& uuid) override;
    void videoEffects(std::vector<KYZUVideoEffect*>& out) override;
    size_t videoEffectCount() override;
    KYZUGenericEffect* addGenericEffect(int genericType, double duration, int index,
                                        KYZU_ERROR_CODE* error) override;
    KYZUGenericEffect* addGenericEffectCopy(const KYZUGenericEffect* effect, int index,
                                            KYZU_ERROR_CODE* error) override;
    bool removeGenericEffect(const std::string& uuid) override;
    KYZUGenericEffect* genericEffect(const std::string& uuid) override;
    void genericEffects(std::vector<KYZUGenericEffect*>& out) override;
    size_t genericEffectCount() override;
    KYZUTrackAnimationEffect* addTrackAnimationEffect(const KYZUResource& resource, double duration,
                                                      int index, KYZU_ERROR_CODE* error) override;
    KYZUTrackAnimationEffect* addTrackAnimationEffectCopy(const KYZUTrackAnimationEffect* effect, int index,
                                                          KYZU_ERROR_CODE* error) override;
    KYZUTrackAnimationEffect* trackAnimationEffect(const std::string& uuid) override;
    bool removeTrackAnimationEffect(const std::string& uuid) override;
    void trackAnimationEffects(std::vector<KYZUTrackAnimationEffect*>& out) override;
    size_t trackAnimationEffectCount() override;

    // ---- the layer ----
    void release() override;
    // The frame's effect chain, keyframes and placement (the kinds run
    // their own preparation first).
    void prepareFrame(const KYVideoEngine::Core::TimeUnit& compTime) override;
    // Each re-applies the effects' timing after the layer's change.
    void setStartTime(const KYVideoEngine::Core::TimeUnit& time) override;
    void setInPoint(const KYVideoEngine::Core::TimeUnit& time) override;
    void setDuration(const KYVideoEngine::Core::TimeUnit& time) override;
    void collectSourceFrames(const KYVideoEngine::Core::TimeUnit& compTime,
                             KYVideoEngine::Core::FrameRequestMap& requests) override;

    // ---- the kinds' part ----
    // Material seconds per timeline second.
    virtual double speed();
    // The source the layer shows as its content.
    virtual KYVideoEngine::Core::AVSource* currentSource() = 0;
    // A new track of the same kind copied from this one, on the same composite.
    virtual KYRenderTrackImpl* clone() = 0;
    virtual KYVideoEngine::Core::Vec2 anchorPoint();
    virtual void refreshEffects();
    virtual void applyTransform();
    void setGroupId(const std::string& groupId) override;
    void clearGroupId() override;
    // The track object of the project JSON (KYRenderTrackJson.cpp): the
    // base writes "type" and "base" into the object its kind has opened and
    // leaves it open; the kind adds its own member. Reading takes the
    // members it knows in document order through the track's setters and
    // leaves what is missing or mistyped as it is; positions and scales are
    // rescaled when the project was stored at another size.
    virtual void toJson(KYJsonWriter& writer);
    virtual void fromJson(const rapidjson::Value& track);

    // ---- what the effects and the composite use ----
    KYCompositeImpl* compositeImpl() const { return mComposite; }
    KYEditManagerInternal* editManagerInternal() const;
    KYGenericEffectManager* genericEffectManager();
    KYFilterEffectManager* filterEffectManager();
    KYAnimationEffectManager* animationEffectManager();
    KYVideoEffectManager* videoEffectManager();
    KYTrackAnimationEffectManager* trackAnimationEffectManager();
    KYVideoEngine::Core::RenderComp* trackEffectComp();
    KYVideoEngine::Core::GLTexture trackTexture();
    void swapTrackEffectTexture();
    KYVideoEngine::Core::AVSource* textureSource();
    KYVideoEngine::Core::AVSource* animCompSource();
    // Rebuilds the size-bound GL objects and sources when the published
    // size changed.
    void onSizeChanged();
    // The keyframed values at the track-local milliseconds.
    void applyKeyframes(int64_t localMs);
    void markTransformDirty();
    bool isTransformDirty();
    // The layer and the null layers of its track animations, in the order
    // a composition stacks them; attachToComp appends them to one.
    void appendLayers(std::vector<KYVideoEngine::Core::RenderLayer*>& layers);
    void attachToComp(KYVideoEngine::Core::RenderComp* comp);
    // Material seconds as timeline seconds at the track's speed, and back.
    double toTimelineTime(double materialSeconds);
    double toMaterialTime(double timelineSeconds);
    // The stored window: the visible start less the stored offset (where the
    // material's time 0 lies at speed 1, which is how the project JSON and a
    // copy read it back), and the trim-in and visible length in material
    // seconds.
    double storedSourceStart() const { return mStoredSourceStart; }
    double storedOffset() const { return mStoredOffset; }
    double storedDuration() const { return mStoredDuration; }
    // The frame rate of the composite's composition.
    double compFps() const;

    // Whether the track shows at the time its composite last stood on.
    bool isShownNow();

protected:
    // After a speed change: the layer's start and duration from the stored
    // offset and duration at the new speed, keeping the visible start. The
    // stored window itself does not change, so a track written and read
    // back at any speed keeps its start, length and offset.
    void applyStoredWindow();
    // A placement read from a stored project, taken exactly: the host's
    // setters keep the current value when a new one lies within 0.001 of
    // it, which would write back something else than was read.
    void takeStoredPlacement(float x, float y, float scaleX, float scaleY, float rotation, float opacity);
    void takeStoredScale(float x, float y);
    // The layer's own unscaled size; drawing thread (or an edit under the
    // draw lock).
    int layerWidth() const { return RenderPass::width(false); }
    int layerHeight() const { return RenderPass::height(false); }
    // Publishes the layer's size as the track's; called where the layer
    // shows the track's own picture.
    void publishSize();
    // The first step of a kind's frame, on the drawing thread: a layer that
    // showed an animation's composition in the last frame takes it down and
    // shows its own source again (a query such as a hit test never does).
    void takeDownShownAnimation();
    // Whether (x, y) lies inside the rectangle (track pixels relative to the
    // anchor point) mapped through the track's placement (even-odd rule).
    bool placedQuadContains(float x, float y, float left, float top, float right, float bottom);
    // The keyframe key of interface milliseconds at the track's speed.
    int64_t keyOf(int64_t timeMs);
    // The stored project size and this composite's, when positions and
    // scales read from the project JSON are rescaled from one to the other.
    struct SizeChange {
        float storedWidth;
        float storedHeight;
        float width;
        float height;
    };
    bool projectSizeChange(SizeChange& change);

private:
    struct Placement {
        KYVideoEngine::Core::Vec2 position;
        KYVideoEngine::Core::Vec2 scale{1.0f, 1.0f};
        float rotation = 0.0f;
        float opacity = 1.0f;
        bool verticalFlip = false;
        bool horizontalFlip = false;
        bool dirty = true;
    };

    void readBaseJson(const rapidjson::Value& base);
    void readPlacementJson(const rapidjson::Value& mat);
    void readKeyframesJson(const rapidjson::Value& slots);
    void rescaleKeyframes(int property, const SizeChange& change);
    void copyEffectsFrom(const KYRenderTrackImpl& other);
    void copyKeyframesFrom(const KYRenderTrackImpl& other);
    KYKeyframeManagerImpl* keyframeSlot(int property);
    KYKeyframeManagerImpl* keyframeSlotFor(int property, const KYZUVariant& value);
    void applyStaticValue(int property, const KYZUVariant& value);
    void runEffectChain(const KYVideoEngine::Core::TimeUnit& local);
    void showSource(KYVideoEngine::Core::AVSource* source);
    Placement placementCopy();
    void applyPlainTransform(const Placement& placement);
    void applyTrackAnimationTransform(const Placement& placement);
    void postSourceRemoval(KYVideoEngine::Core::AVSource*& source);
    void postTrackTextureRemoval();
    void makeTrackTexture(int width, int height);
    KYVideoEngine::Core::TimeUnit localTimeOf(const KYVideoEngine::Core::TimeUnit& compTime) const;
    bool refusesForText(KYZU_ERROR_CODE* error);

    KYVideoEngine::Core::RenderComp* mTrackEffectComp = nullptr;
    KYVideoEngine::Core::GLTexture mTrackTexture;
    // The track texture's size in texels: only a texture of the effect
    // composition's own size is lent to it.
    int mTrackTextureWidth = 0;
    int mTrackTextureHeight = 0;
    int mLastWidth = 0;
    int mLastHeight = 0;
    KYVideoEngine::Core::AVSource* mAnimCompSource = nullptr;
    KYVideoEngine::Core::AVSource* mTextureSource = nullptr;
    int mTrackType;
    KYCompositeImpl* mComposite;
    // Made on first use by the host's thread while frames may be drawn.
    KYLazyPointer<KYFilterEffectManager> mFilterManager;
    KYLazyPointer<KYAnimationEffectManager> mAnimationManager;
    KYLazyPointer<KYVideoEffectManager> mVideoEffectManager;
    KYLazyPointer<KYGenericEffectManager> mGenericManager;
    KYLazyPointer<KYTrackAnimationEffectManager> mTrackAnimationManager;
    bool mParented = false;
    bool mTrackAnimationActive = false;
    // Drawing thread only.
    bool mAnimationShown = false;
    std::atomic<int> mShownWidth{0};
    std::atomic<int> mShownHeight{0};
    std::mutex mKeyframeMutex;
    std::array<KYKeyframeManagerImpl*, kPropertyCount> mKeyframes{};
    std::mutex mPlacementMutex;
    Placement mPlacement;
    std::string mId;
    std::string mGroupId;
    std::atomic<bool> mLoop{false};
    std::atomic<bool> mEnabled{true};
    double mStoredSourceStart = 0.0;
    double mStoredOffset = 0.0;
    double mStoredDuration = 0.0;
};

}  // namespace KYEdit
