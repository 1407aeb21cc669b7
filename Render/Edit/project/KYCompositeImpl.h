#pragma once

#include <rapidjson/fwd.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "Render/Edit/KYZUComposite.h"
#include "Render/Edit/tracks/KYCompositePlacement.h"
#include "Render/Edit/values/KYJsonWriter.h"
#include "Render/GL/GLTexture.h"
#include "Render/Graph/FrameRequestMap.h"

namespace KYVideoEngine::Core {
class RenderAVLayer;
class RenderComp;
class TimeUnit;
}  // namespace KYVideoEngine::Core

namespace KYEdit {

class KYEditManagerInternal;

// A composite of the project: the group list (guarded by the composite
// mutex), the track map and the render composition that draws them (a
// CompositeComp of the project's render root for a child; the render root
// itself for the root composite, which is the edit manager). The track map
// takes no lock: the host serialises structural edits with drawing, and
// visual tracks are deleted only by tasks that the next draw runs.
//
// What a host reads while frames draw is published, not read from the
// render composition the draw moves: the frame count, the frame the
// composition stands on and the texture of the last frame drawn.
class KYCompositeImpl : public KYZUComposite {
public:
    // Bare: no render composition yet (the root's is set by its owner).
    explicit KYCompositeImpl(KYEditManagerInternal* owner);
    // A composition of its own size at the rate.
    KYCompositeImpl(KYEditManagerInternal* owner, int width, int height, double fps, int64_t frames);
    // Follows the project's size and rate.
    KYCompositeImpl(KYEditManagerInternal* owner, int64_t frames);
    // A copy of other's composition, tracks and groups, owned by owner.
    KYCompositeImpl(KYEditManagerInternal* owner, const KYCompositeImpl& other);
    // A child read from its composite object of the project JSON.
    KYCompositeImpl(KYEditManagerInternal* owner, const rapidjson::Value& composite);
    ~KYCompositeImpl() override;

    KYZUEditManager* editManager() override;
    int width() const override;
    int height() const override;
    int fps() const override;
    int64_t frames() const override;
    double duration() const override;
    double contentMaxTime(bool flag) override;
    std::string uuid() override;

    KYZUTrackGroup* addGroupAtIndex(int index) override;
    KYZUTrackGroup* group(const std::string& uuid) override;
    KYZUTrackGroup* groupAtIndex(int index) override;
    void moveGroupTo(const std::string& uuid, int index) override;
    void deleteGroup(const std::string& uuid) override;
    const std::vector<KYZUTrackGroup*>& groups() const override;

    // A negative count is taken as 0.
    void setDurationInFrame(int64_t frames) override;
    void setDuration(double seconds) override;
    bool setCurrentTime(double seconds) override;
    bool setCurrentFrame(int64_t frame) override;
    bool isComeToEnd() override;
    bool stepForward() override;
    int64_t currentFrame() override;
    void draw() override;
    // The texture of the last frame drawn (0 before the first).
    int outputTexture() override;

    KYZUMediaTrack* createMediaTrack(const KYZUResource& resource, double duration,
                                     KYZU_ERROR_CODE* error) override;
    KYZUMediaTrack* createMediaTrack(const KYZUResource& resource, KYZU_ERROR_CODE* error) override;
    KYZUStickerTrack* createStickerTrack(const KYZUResource& resource, double duration,
                                         KYZU_ERROR_CODE* error) override;
    KYZUStickerTrack* createStickerTrack(const KYZUResource& resource, KYZU_ERROR_CODE* error) override;
    KYZUTextTrack* createTextTrack(double duration, KYZU_ERROR_CODE* error) override;
    KYZUAudioTrack* createAudioTrack(const KYZUResource& resource, double duration,
                                     KYZU_ERROR_CODE* error) override;
    KYZUAudioTrack* createAudioTrack(const KYZUResource& resource, KYZU_ERROR_CODE* error) override;
    void deleteTrack(const std::string& uuid) override;
    KYZUTrack* cloneTrack(KYZUTrack* track) override;
    KYZUTrack* cloneTrack(const std::string& uuid) override;
    KYZUTrack* track(const std::string& uuid) override;
    const std::map<std::string, KYZUTrack*>& tracks() override;
    KYZUTrack* hitTest(float x, float y, KYZUTrackType type) override;
    KYZUTrack* hitTest(float x, float y) override;
    std::vector<KYZUTrack*> hitTestEx(float x, float y, KYZUTrackType type) override;
    std::vector<KYZUTrack*> hitTestEx(float x, float y) override;

    // The time the composition stands on, as last published (the frame the
    // draw moved it to, or the one set on it): what hit tests test against.
    double shownSeconds() const;
    // Called when the render composition is moved to a time.
    void publishShownFrame(int64_t frame) { mShownFrame.store(frame); }

    KYEditManagerInternal* editManagerInternal() const { return mOwner; }
    KYVideoEngine::Core::RenderComp* renderComp() const { return mRenderComp; }
    bool isEditManager();
    bool follows() const { return mFollow; }
    bool followsEditManager();
    // Releases the content first when a composition is already set.
    void setRenderComp(KYVideoEngine::Core::RenderComp* comp);
    const KYCompositePlacement& placement() const { return mPlacement; }
    // Nothing when equal to the stored placement; otherwise stored, and the
    // tracks whose sound depends on it are told.
    void setPlacement(const KYCompositePlacement& placement);
    // Deletes the groups and tracks, the textures and the transition layer,
    // and a child's composition.
    void release();
    // The source frames the visible tracks will need at the time (the
    // root's walk: tracks whose window holds the time, enabled or not).
    void prefetch(const KYVideoEngine::Core::TimeUnit& time, KYVideoEngine::Core::FrameRequestMap& requests);
    // The same for a child composite drawn inside a track: enabled tracks
    // active at the time.
    void prefetchChild(const KYVideoEngine::Core::TimeUnit& time,
                       KYVideoEngine::Core::FrameRequestMap& requests);
    // The composite object of the project JSON (KYCompositeJson.cpp): name,
    // follow flag, size, frame count and rate, then the tracks in id order
    // and the groups bottom first. Reading takes what has the right type;
    // a child makes its composition from it (sizes that are not positive
    // give one that draws nothing), the root only takes the frame count.
    virtual void toJson(KYJsonWriter& writer);
    virtual void fromJson(const rapidjson::Value& composite);
    // A track object of the project JSON, made by the kind its "type" names
    // and registered when it is valid and its id is free; otherwise -1 and
    // null (the made track goes at the next draw).
    KYZUTrack* trackFromJson(const rapidjson::Value& track, KYZU_ERROR_CODE* error);
    // Frees the render composition's GL objects.
    void releaseRenderComp();
    // The media tracks of this composite that show the composite let go of
    // it: they show nothing and are no longer valid.
    void unbindTracksShowing(const KYCompositeImpl* shown);
    // The texture a transition's incoming clip is drawn into: a new one
    // (not kept) when fresh, else the composite's target texture, made on
    // first need; both at the preview-scaled composite size.
    KYVideoEngine::Core::GLTexture makeTargetTexture(bool fresh);

protected:
    // Puts a track made for this composite into the map under its id.
    void registerTrack(KYZUTrack* track);
    // The composition of a composite that draws itself: every child of the
    // project's render root.
    void makeCompositeComp(int width, int height, int64_t frames, const std::string& name, double fps);

private:
    void readTracksJson(const rapidjson::Value& composite);
    void readGroupsJson(const rapidjson::Value& composite);
    // The kinds' JSON forms of a track.
    KYZUTrack* makeTrackFromJson(int type, const rapidjson::Value& track);
    KYZUTrack* audioTrackFromJson(const rapidjson::Value& track, KYZU_ERROR_CODE* error);
    void writeTrackJson(KYZUTrack* track, KYJsonWriter& writer);
    std::vector<KYZUTrack*> collectHits(float x, float y, const KYZUTrackType* type, bool firstOnly);
    void deleteGLObjects();
    // The frame's drawing (KYCompositeDraw.cpp): slots of tracks and
    // transitions in drawing order, then the final render.
    struct FrameSlots;
    void collectVisibleTracks(FrameSlots& frame);
    void buildSlots(FrameSlots& frame);
    void drawTransition(FrameSlots& frame, KYZUTrack* outgoing, KYZUTrack* incoming);
    void renderSlots(FrameSlots& frame);
    // The layer that shows a transition's result in the final render.
    KYVideoEngine::Core::RenderAVLayer* transitionResultLayer(FrameSlots& frame,
                                                              KYVideoEngine::Core::GLTexture result,
                                                              bool persistent);
    void endFrame(FrameSlots& frame);
    void publishOutputTexture();
    KYVideoEngine::Core::GLTexture makeCompositeTexture(int width, int height);

    // The steps that depend on a track's kind (KYCompositeTrackKinds.cpp).
    KYZUMediaTrack* makeMediaTrack(const KYZUResource& resource, double duration, KYZU_ERROR_CODE* error);
    KYZUStickerTrack* makeStickerTrack(const KYZUResource& resource, double duration, KYZU_ERROR_CODE* error);
    KYZUTextTrack* makeTextTrack(double duration, KYZU_ERROR_CODE* error);
    KYZUAudioTrack* makeAudioTrack(const KYZUResource& resource, double duration, KYZU_ERROR_CODE* error);
    // A copy of a track of any composite (slot 32) and of one of this
    // composite's own tracks (slot 33).
    KYZUTrack* copyOfTrack(KYZUTrack* track);
    KYZUTrack* copyOfAudioTrack(KYZUTrack* track);
    KYZUTrack* cloneOfOwnTrack(KYZUTrack* track);
    // The copy of one of other's tracks for the copy constructor.
    KYZUTrack* copyForComposite(KYZUTrack* track);
    // An audio track leaves the project's mix before it goes.
    void forgetAudioTrack(KYZUTrack* track);
    bool isHitAt(KYZUTrack* track, float x, float y);
    void prefetchTrack(KYZUTrack* track, const KYVideoEngine::Core::TimeUnit& time,
                       KYVideoEngine::Core::FrameRequestMap& requests);
    void onDurationChanged(KYZUTrack* track);
    void onPlacementChanged(KYZUTrack* track);

    KYCompositePlacement mPlacement;
    KYEditManagerInternal* mOwner;
    KYVideoEngine::Core::RenderComp* mRenderComp = nullptr;
    bool mFollow = false;
    mutable std::mutex mMutex;
    std::vector<KYZUTrackGroup*> mGroups;
    std::map<std::string, KYZUTrack*> mTracks;
    KYVideoEngine::Core::GLTexture mTransitionTexture;
    KYVideoEngine::Core::GLTexture mTargetTexture;
    KYVideoEngine::Core::RenderAVLayer* mTransitionLayer = nullptr;
    std::string mTransitionSourceKey;
    std::atomic<int64_t> mFrameCount{0};
    std::atomic<int64_t> mShownFrame{0};
    std::atomic<int> mOutputTexture{0};
};

}  // namespace KYEdit
