#pragma once

#include <rapidjson/fwd.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Render/Core/Color.h"
#include "Render/Core/Mat4.h"
#include "Render/Core/TimeUnit.h"
#include "Render/GL/PixelRect.h"
#include "Render/Graph/AudioSegment.h"
#include "Render/Graph/CompWalkGuard.h"
#include "Render/Graph/FrameRequestMap.h"
#include "Render/Graph/LayerManager.h"
#include "Render/Graph/RenderAVLayer.h"

namespace KYVideoEngine::Core {

class DynamicSourceComp;
class FrameOutput;
class FullScreenRenderPass;
class GLRenderDestination;
class PremultipliedOverPass;
class TextureReadback;
class RenderCameraLayer;

// A composition: an ordered stack of layers (its LayerManager part) with its
// own frame rate, frame count, size, current time and background colour. It
// is itself an audio-video layer, so that a render root and every template
// composition share one class, and it becomes the picture of a layer of
// another composition through a composition source. This class holds its
// JSON form, time and size, copying and deep cloning, lookups, frame
// requests, dynamic source compositions and audio segments.
class RenderComp : public RenderAVLayer, public LayerManager {
public:
    // Map from old to new source key of a deep clone.
    using KeyMap = std::map<std::string, std::string>;

    // A render root's composition (kind 1): drawn into the given target at
    // the end of every frame; not registered anywhere.
    RenderComp(RenderComp* parent, std::string name, bool flip, int targetTexture, int targetFbo);
    RenderComp(RenderComp* parent, bool flip, int width, int height, uint64_t frameCount, std::string name,
               int targetTexture, int targetFbo);
    // A composition of the parent's root (kind 0), registered there under
    // its name.
    RenderComp(RenderComp* parent, std::string name);
    RenderComp(RenderComp* parent, int width, int height, uint64_t frameCount, std::string name);
    // A registered copy under a new unique name, with every layer
    // duplicated (and the sources of audio-video layers copied).
    RenderComp(const RenderComp& other);
    // The same, but the layers' sources are duplicated once each through
    // keyMap (old key -> new key), nested compositions cloned with it.
    RenderComp(const RenderComp& other, KeyMap& keyMap);
    RenderComp& operator=(const RenderComp&) = delete;
    ~RenderComp() override;

    // Sets up every layer in list order.
    void setup() override;

    // ---- drawing ----
    // Picks the frame's camera, releases the layers that are not active,
    // updates the ones that are not drawn and makes the GL objects that are
    // missing, at the scaled size of the moment.
    void update(const TimeUnit& time) override;
    // Draws the frame: every layer composited in list order over the
    // picture so far through two ping-pong textures, runs of 3D layers with
    // one depth buffer or by depth peeling, then the output pass. The input
    // is not used. A layer pays for the pixels it covers: most layers draw
    // straight onto the picture so far and read what lies below them only
    // within their bounds; consecutive Normal 2D layers are gathered by
    // fixed-function blending and laid over it at once. Layers that read
    // the whole picture below (adjustment layers, layer styles, depth
    // peeling) take the full-copy path.
    void draw(GLTexture input, const TimeUnit& time) override;
    // Update and draw at the composition's own current time, whatever time
    // is given.
    void render(GLTexture input, const TimeUnit& time) override;
    // Frees every GL object of the composition and its layers; the next
    // update makes them again.
    void release() override;
    // The picture of the last draw: the current texture, or the output
    // pass's target when it drew into an outside one.
    GLTexture outputTexture() const override;

    // The ping-pong texture holding the picture drawn so far, and the other.
    GLTexture currentTexture() const;
    GLTexture backTexture() const;
    // Lends outside texture names: front takes the current index, back the
    // other (each only when it differs).
    void setTextures(uint32_t front, uint32_t back);
    // Flips the current index and binds the back texture cleared (with
    // clearBoth the current one is cleared as well; without clearTarget the
    // back texture is bound as it is, for a draw that writes all of it).
    // The own destination must be bound.
    void swapTargets(bool clearBoth, bool clearTarget = true);
    // A composition-sized destination from the free list, or a new one; it
    // is in use until released.
    GLRenderDestination* acquireTempDestination();
    void releaseTempDestination(GLRenderDestination* destination);
    size_t tempDestinationCount() const { return mTempInUse.size() + mTempFree.size(); }
    // Whether the frame ends with the output pass (made here when a
    // background colour needs one).
    bool needsOutputPass();
    bool outputPassRan() const { return mOutputPassRan; }
    // A debug switch for tests: every layer of this composition, or of any
    // composition of this root when set on the root, takes the full-copy
    // path (a swap of the ping-pong textures and a copy of the whole picture
    // so far), the reference the cheaper paths are compared with.
    void setFullCopyCompositing(bool enabled) { mFullCopyCompositing = enabled; }
    bool fullCopyCompositing() const;
    // The depth and stencil renderbuffer of 3D layers (0 before the first
    // update).
    uint32_t depthRenderbuffer() const { return mDepthRenderbuffer; }
    // Passes of the last depth peeling.
    int lastPeelPassCount() const { return mLastPeelPasses; }
    // Reads "fps", "duration", "size" and "layers"; a value that is no
    // object, keys of the wrong form and layer entries of unknown type are
    // ignored.
    void load(const rapidjson::Value& value, Config* config) override;
    bool isAnimated() const override;
    // The composition's own current time.
    TimeUnit currentTime() const override;
    // For every enabled, renderable audio-video layer active at the time.
    void collectSourceFrames(const TimeUnit& time, FrameRequestMap& requests) override;
    virtual bool isDynamic() const;
    // Clamps to the composition: before 0 gives frame 0, a frame index (as
    // stored in the time) at or past the frame count gives the last frame
    // (frame 0 for an empty composition); both answer false.
    virtual bool setCurrentTime(const TimeUnit& time);
    virtual uint64_t frameCount() const { return mFrameCount; }

    void onLayerAdded(RenderLayer* layer) override;
    void onLayerRemoved(RenderLayer* layer) override;

    // ---- time and size ----
    // The own rate, or the root's while it is 0 (the root answers its own).
    double frameRate() const;
    // Layers and the current time keep their seconds at the new rate.
    void setFrameRate(double fps);
    void setFrameCount(uint64_t frames) { mFrameCount = frames; }
    double durationSeconds() const;
    // The frame count of the seconds at the frame rate, rounded up.
    void setDuration(const TimeUnit& time);
    // 0 keeps the owner's size; the projection follows the scaled size.
    void setSize(int width, int height);
    Mat4& projection() { return mProjection; }
    const std::string& name() const { return mName; }
    // Handed on to the output pass when there is one.
    void setBackgroundColor(const Color& color);
    Color backgroundColor() const { return mBackgroundColor; }
    bool isRootComp() const { return mCompKind == 1; }
    int32_t compKind() const { return mCompKind; }
    void setCompKind(int32_t kind) { mCompKind = kind; }
    void setOITEnabled(bool enabled) { mOITEnabled = enabled; }
    bool isOITEnabled() const { return mOITEnabled; }
    bool isOutputPassEnabled() const { return mOutputPassEnabled; }
    // A composite that renders intermediate pictures turns the output pass
    // off for them and back on for its final render.
    void setOutputPassEnabled(bool enabled) { mOutputPassEnabled = enabled; }
    // The pass that ends a root's frame over the background colour; null
    // for registered compositions until they need one.
    FullScreenRenderPass* backgroundPass() const { return mOutputPass.get(); }
    // While set (not owned), the frame ends in the output instead of the
    // output pass, whenever the output pass is enabled; null gives the
    // output pass its frames back.
    void setFrameOutput(FrameOutput* output) { mFrameOutput = output; }
    FrameOutput* frameOutput() const { return mFrameOutput; }
    void setDrawToTextureFirst(bool enabled) { mDrawToTextureFirst = enabled; }
    bool drawToTextureFirst() const { return mDrawToTextureFirst; }

    // The layer that shows this composition at the moment (not owned).
    void setHostLayer(RenderLayer* layer) { mHostLayer = layer; }
    RenderLayer* hostLayer() const { return mHostLayer; }

    // Dirty while the own flag is set or a composition shown by one of the
    // layers is dirty.
    void setDirty(bool dirty) { mDirty = dirty; }
    bool isDirty() const;

    // ---- cameras ----
    // The camera layers in load order; a removed camera leaves the list.
    const std::vector<RenderCameraLayer*>& cameras() const { return mCameras; }
    // The host's composition's camera for a collapsed host, else the camera
    // picked for the frame, else the default camera.
    RenderCameraLayer* activeCamera();
    void setActiveCamera(RenderCameraLayer* camera) { mActiveCamera = camera; }
    // Made on first need: the composition's viewport, a 39.6 degree
    // horizontal angle of view, looking at the centre from the distance at
    // which depth 0 shows at its 2D size. Not in the layer list.
    RenderCameraLayer* defaultCamera();

    // ---- lookups (over a copy of the list) ----
    RenderLayer* findLayerByUiKey(const std::string& key) const;
    // Recurses into the compositions that layers show.
    void findLayersByUiKey(const std::string& key, std::vector<RenderLayer*>& out) const;
    void findLayersByUiKeyPrefix(const std::string& key, std::vector<RenderLayer*>& out) const;
    void findLayersByUiKeyPrefixRecursive(const std::string& key, std::vector<RenderLayer*>& out) const;
    // The first enabled, renderable and active layer after the one with the
    // uuid of after.
    RenderLayer* nextVisibleLayer(RenderLayer* after) const;

    // Dynamic source compositions shown by the layers (each name once) with
    // the layer that shows each; other compositions are walked inside.
    void collectDynamicSourceComps(std::vector<DynamicSourceComp*>& comps,
                                   std::vector<RenderAVLayer*>& layers);
    // The stretches of sound of the layers' sources within the window, by
    // source key; segments of 0.01 s or less are dropped, and layers that
    // are not played at their own speed get volume 0.
    void collectAudioSegments(std::map<std::string, std::vector<AudioSegment>>& out,
                              const AudioSegment& window);

protected:
    // The frame rate, never 0 (the default rate stands in for none).
    double effectiveFrameRate() const;
    // Stores the time as it is, for compositions that run a clock of their
    // own and may stand past their last frame.
    void setCurrentTimeUnclamped(const TimeUnit& time) { mCurrentTime = time; }

private:
    struct RunEntry {
        RenderLayer* layer;
        TimeUnit time;
    };
    using Run = std::vector<RunEntry>;
    // How a layer reaches the picture below it (see draw).
    enum class LayerPath { FullCopy, ByRect, Gathered };
    // Whether the next layer of the walk after index that is enabled and
    // active goes the gathered path, as far as it can be told before its
    // preparation.
    bool gatheredLayerFollows(const std::vector<RenderLayer*>& layers, size_t index) const;
    // Puts the picture of the first layer drawn onto the cleared target there
    // as it is, when the layer shows it so (a copy, not a pass) in a frame
    // for the frame output; false, drawing nothing, when it cannot.
    bool copyFirstLayer(RenderAVLayer* layer, const TimeUnit& time);
    // For a frame output: lets the first layer's decoded picture wait in
    // memory through its preparation when the layer may be copied as it is
    // (copyFirstLayer then uploads it straight into the target); the
    // source, or null.
    AVSource* holdFirstPicture(RenderLayer* prepared);
    // Uploads into its source's texture the picture the layer's source
    // holds for the root, before anything reads that texture.
    void releaseHeldPicture(RenderAVLayer* layer);
    // Uploads the picture the layer's source holds straight into the
    // target, when the layer shows that source's texture as it is; false:
    // nothing done.
    bool uploadHeldPicture(RenderAVLayer* layer, GLTexture picture, GLRenderDestination& own);
    // The first layer of a frame drawn onto the cleared target, shown as it
    // is, is not drawn yet: its picture stands for the target until the
    // walk either hands it to a layer that reads the whole picture below and
    // writes every pixel of the target (an adjustment layer), or needs the
    // target itself (settleTarget). False, drawing nothing, when it cannot.
    bool deferFirstLayer(RenderAVLayer* layer, const TimeUnit& time);
    // The deferred picture, taken by the layer on its path when it reads it
    // in place of the target; empty when there is none or the layer cannot.
    GLTexture takeDeferredPicture(RenderLayer* layer, LayerPath path);
    // Makes the target what the walk has drawn so far: cleared at the
    // frame's start, then the deferred first layer drawn (without its
    // update when it had it already).
    void settleTarget(bool deferredUpdated = false);
    // Whether the layer, drawn on the full-copy path over the picture so far
    // (first when there is none), writes every pixel of the target: its
    // composite then copies the picture below wherever its quad does not
    // reach, and the clear before it is left out.
    bool overwritesTarget(RenderAVLayer* layer, bool first) const;

    void initRoot(bool flip, int targetTexture, int targetFbo);
    bool makeGLObjects();
    void deleteGLObjects();
    void attachToOwnDestination(uint32_t texture);
    void endWithOutputPass();
    // Pops the own destination (the current texture attached, as after a
    // frame without output pass) and hands the picture to the frame output:
    // the composition's own texture to keep if it will (the current texture
    // is then the one it gave back), else to draw.
    void endWithFrameOutput(GLTexture picture);
    // When the picture is the decoded source's own, hands the frame output
    // its planes instead; false (the planes converted into the picture,
    // the destination still pushed) when it does not take them.
    bool endWithPlanes(AVSource& decoded, GLTexture picture);
    // When the lone layer shows the decoded source's frame held in memory,
    // hands the frame output that frame without uploading it; false (the
    // destination still pushed, nothing drawn) when it does not take it.
    bool endWithDecoded(RenderAVLayer& lone, AVSource& decoded, const TimeUnit& time);
    // A frame of one layer that shows its input as it is goes straight
    // through the output pass: no clear, no composite, the picture read
    // once. The lone layer is prepared here either way (handed back through
    // prepared, so the ordinary walk does not prepare it again); false when
    // the frame takes the ordinary walk.
    bool drawLoneLayerDirectly(const TimeUnit& time, RenderLayer*& prepared);
    RenderAVLayer* loneDrawingLayer() const;
    // Walks the layers of walked (this composition, or one drawn inline for
    // a collapsed layer) into this composition's target.
    void drawLayers(RenderComp* walked, Run& run, bool& first, const TimeUnit& time,
                    RenderLayer* prepared = nullptr);
    void drawLayerRun(Run& run, RenderLayer* single, bool& first, const TimeUnit& time);
    void peelRun(Run& run, bool& first);
    void drawRunWithDepthBuffer(Run& run, bool& first);
    void drawSingle(RenderLayer* layer, bool& first, const TimeUnit& time);
    LayerPath pathFor(RenderLayer* layer) const;
    // Renders the layer with its composite pass set to the path, then back
    // to the full-copy default (which peels and other callers expect).
    void renderOnPath(RenderLayer* layer, LayerPath path, GLTexture input, const TimeUnit& time);
    // The gathering of consecutive Normal 2D layers: the batch target is
    // bound and cleared where the last batch left colour; closing lays what
    // was gathered over the picture so far within its bounds.
    bool openBatch();
    void closeBatch(bool& first);
    bool makeBatchTarget();
    void preparePeelTargets(bool clear);
    void setRunFrameCache(Run& run, bool on, bool update);
    void registerWithRoot();
    void copySettings(const RenderComp& other);
    // Copies the layers of other into this composition's content group.
    void copyLayers(const RenderComp& other, bool shareSources, const KeyMap* keyMap);
    void cloneSources(const RenderComp& other, KeyMap& keyMap);
    RenderLayer* makeLayer(int32_t type);
    void loadLayers(const rapidjson::Value& layers, Config* config);
    void findByUiKey(const std::string& key, bool prefix, bool recursive,
                     std::vector<RenderLayer*>& out) const;
    bool mDrawToTextureFirst = false;
    bool mDirty = true;
    int32_t mCompKind = 0;
    double mFrameRate = 0.0;
    uint64_t mFrameCount = 0;
    std::string mName;
    Color mBackgroundColor;
    TimeUnit mCurrentTime;
    Mat4 mProjection;
    bool mOITEnabled = false;
    RenderLayer* mHostLayer = nullptr;
    std::unique_ptr<FullScreenRenderPass> mOutputPass;
    FrameOutput* mFrameOutput = nullptr;
    bool mOutputPassEnabled = false;
    std::vector<RenderCameraLayer*> mCameras;
    RenderCameraLayer* mActiveCamera = nullptr;
    RenderCameraLayer* mDefaultCamera = nullptr;
    // The walks inside this composition at the moment, and those whose
    // cycle was reported already (CompWalk bits, kept by CompWalkGuard).
    friend class CompWalkGuard;
    mutable uint32_t mWalks = 0;
    mutable uint32_t mCyclesReported = 0;

    // GL objects, at the scaled size they were made at.
    int mGLVersionCode = -1;
    std::vector<GLRenderDestination*> mTempInUse;
    std::vector<GLRenderDestination*> mTempFree;
    uint32_t mPingPong[2] = {0, 0};
    int32_t mCurrentIndex = 0;
    uint32_t mDepthRenderbuffer = 0;
    std::vector<GLRenderDestination*> mPeelDestinations;
    std::vector<uint32_t> mPeelDepthTextures;
    uint32_t mSamplesQuery = 0;
    int32_t mPeelIndex = 0;
    std::unique_ptr<FullScreenRenderPass> mPeelCopyPass;
    bool mOutputPassRan = false;
    int mLastPeelPasses = 0;
    bool mSizeReported = false;
    bool mFullCopyCompositing = false;
    // Premultiplied colour of the open batch, at the composition's size
    // (16 bits a channel where the driver renders into that).
    std::unique_ptr<GLRenderDestination> mBatchTarget;
    std::unique_ptr<PremultipliedOverPass> mBatchPass;
    // Copies the first layer's picture into the target when it is shown as
    // it is.
    std::unique_ptr<TextureReadback> mFirstLayerCopy;
    // The layer whose source holds its picture for this frame's target.
    RenderAVLayer* mHeldPictureLayer = nullptr;
    // The deferred first layer (deferFirstLayer) and its time, and whether
    // the target still waits for the frame's clear.
    RenderAVLayer* mDeferredLayer = nullptr;
    TimeUnit mDeferredTime;
    bool mTargetClearPending = false;
    bool mBatchOpen = false;
    // The last layer drawn could have joined a batch: the next such layer
    // opens one, when another such layer follows it.
    bool mBatchCandidate = false;
    bool mGatheredFollows = false;
    // What the open batch covers, and where the batch target is not clear.
    PixelRect mBatchBounds;
    PixelRect mBatchStale;
};

}  // namespace KYVideoEngine::Core
