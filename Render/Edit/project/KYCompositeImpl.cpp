/*
 * Keeps the editable content of one composite, its ordered groups and its tracks by id, beside the
 * render composition that draws them. The constructors that take a size or a frame count build the
 * composition first, because size, rate, name and duration are read from it; without one those
 * getters answer 0 or an empty string. Hit tests and prefetch walk the groups, not the track map,
 * so a registered track that is in no group is neither hit nor prefetched. release() takes
 * everything down again, from the destructor or before another composition is set.
 */
#include "Render/Edit/project/KYCompositeImpl.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <utility>

#include "Render/Core/Identifiers.h"
#include "Render/Core/TimeFunctions.h"
#include "Render/Core/TimeUnit.h"
#include "Render/Edit/KYZUResource.h"
#include "Render/Edit/KYZUTrack.h"
#include "Render/Edit/project/CompositeComp.h"
#include "Render/Edit/project/KYEditManagerInternal.h"
#include "Render/Edit/project/KYTrackGroupImpl.h"
#include "Render/Edit/project/ZuEditRender.h"
#include "Render/GL/OpenGLSuite.h"
#include "Render/Graph/RenderAVLayer.h"
#include "Render/Graph/RenderComp.h"

namespace KYEdit {

using namespace KYVideoEngine::Core;

KYCompositeImpl::KYCompositeImpl(KYEditManagerInternal* owner) : mOwner(owner) {}

KYCompositeImpl::KYCompositeImpl(KYEditManagerInternal* owner, int width, int height, double fps,
                                 int64_t frames)
    : mOwner(owner) {
    makeCompositeComp(width, height, frames, generateUniqueId(), fps);
    // The composition has to exist with its rate set before this call, which divides by that rate
    // to get mPlacement.end: 90 frames at 30 fps end at 3.0 seconds.
    KYCompositeImpl::setDurationInFrame(frames);
}

KYCompositeImpl::KYCompositeImpl(KYEditManagerInternal* owner, int64_t frames)
    : mOwner(owner), mFollow(true) {
    makeCompositeComp(owner->width(), owner->height(), frames, generateUniqueId(), owner->fps());
    KYCompositeImpl::setDurationInFrame(frames);
}

KYCompositeImpl::KYCompositeImpl(KYEditManagerInternal* owner, const KYCompositeImpl& other)
    : mOwner(owner), mFollow(other.mFollow) {
    if (other.mRenderComp) {
        makeCompositeComp(other.width(), other.height(), other.frames(), generateUniqueId(), other.fps());
        KYCompositeImpl::setDurationInFrame(other.frames());
    }
    // The source groups list the original tracks, so this map leads from an original's id to the
    // id of its copy.
    std::map<std::string, std::string> copies;
    for (const auto& [id, track] : other.mTracks) {
        KYZUTrack* copy = copyForComposite(track);
        // A track that gave no copy is missing from the map, and the group loop below then passes
        // over it too.
        if (!copy) continue;
        registerTrack(copy);
        copies.emplace(id, copy->uuid());
    }
    const std::vector<KYZUTrackGroup*> sourceGroups = other.groups();
    for (size_t i = 0; i < sourceGroups.size(); ++i) {
        // The index equals the number of groups made so far, so each group is appended and the
        // source's stacking order is kept.
        KYZUTrackGroup* group = addGroupAtIndex(static_cast<int>(i));
        for (KYZUTrack* track : sourceGroups[i]->tracks()) {
            const auto copy = copies.find(track->uuid());
            if (copy == copies.end()) continue;
            KYZUTrack* made = this->track(copy->second);
            if (made) group->addTrackById(copy->second, made->startTime());
        }
    }
}

KYCompositeImpl::~KYCompositeImpl() {
    // Finds nothing left to do when release() has already run, since that leaves the containers
    // empty and the pointers null. Otherwise the owner must still be alive, because release()
    // reaches the render root through mOwner.
    release();
}

void KYCompositeImpl::makeCompositeComp(int width, int height, int64_t frames, const std::string& name,
                                        double fps) {
    // The name becomes the composite's uuid(), and release() looks the composition up in the
    // root's registry by it.
    auto* comp = new CompositeComp(this, mOwner->renderManager(), width, height, frames, name);
    comp->setFrameRate(fps);
    mRenderComp = comp;
    mFrameCount.store(std::max<int64_t>(frames, 0));
}

// ---- size, time and identity ----

KYZUEditManager* KYCompositeImpl::editManager() {
    return mOwner ? mOwner->facade() : nullptr;
}

int KYCompositeImpl::width() const {
    return mRenderComp ? mRenderComp->width(false) : 0;
}

int KYCompositeImpl::height() const {
    return mRenderComp ? mRenderComp->height(false) : 0;
}

int KYCompositeImpl::fps() const {
    // Rounded to the nearest whole number, so a rate of 29.97 reports 30. duration() and
    // shownSeconds() divide by the exact rate instead.
    return mRenderComp ? static_cast<int>(std::lround(mRenderComp->frameRate())) : 0;
}

int64_t KYCompositeImpl::frames() const {
    return mRenderComp ? mFrameCount.load() : 0;
}

double KYCompositeImpl::duration() const {
    const double rate = mRenderComp ? mRenderComp->frameRate() : 0.0;
    return rate > 0.0 ? static_cast<double>(frames()) / rate : 0.0;
}

double KYCompositeImpl::contentMaxTime(bool flag) {
    // mMutex is not recursive: group and track methods called while it is held, here and in the
    // walks below, must not come back into a method of this class that locks it.
    std::lock_guard<std::mutex> lock(mMutex);
    double latest = 0.0;
    for (KYZUTrackGroup* group : mGroups) latest = std::max(latest, group->contentMaxTime(flag));
    return latest;
}

std::string KYCompositeImpl::uuid() {
    return mRenderComp ? mRenderComp->name() : std::string();
}

bool KYCompositeImpl::isEditManager() {
    return mOwner && uuid() == mOwner->uuid();
}

bool KYCompositeImpl::followsEditManager() {
    return mFollow || isEditManager();
}

void KYCompositeImpl::setDurationInFrame(int64_t frames) {
    if (mRenderComp) {
        mRenderComp->setFrameCount(static_cast<uint64_t>(std::max<int64_t>(frames, 0)));
        mFrameCount.store(std::max<int64_t>(frames, 0));
    }
    // duration() reads the count stored just above, so this has to follow it. The tracks are told
    // last, when the new count and the new end are both in place. Without a composition the end
    // becomes 0.
    mPlacement.end = duration();
    for (const auto& entry : mTracks) onDurationChanged(entry.second);
}

void KYCompositeImpl::setDuration(double seconds) {
    // Rounds up to a whole frame, but takes off a thousandth of a frame first so that
    // floating-point noise does not add one. At 30 fps, 2.0 seconds give 59.999 and so 60 frames,
    // while 2.01 seconds give 60.299 and so 61.
    setDurationInFrame(saturateToInt64(std::ceil(seconds * fps() - 0.001)));
}

bool KYCompositeImpl::setCurrentTime(double seconds) {
    if (!mRenderComp) return false;
    const bool inside = mRenderComp->setCurrentTime(TimeUnit(seconds, mRenderComp->frameRate()));
    // Publishes the frame the composition reports after the move, not the one asked for. A
    // CompositeComp has already done this itself; the root's composition is of another class, so
    // the call is needed here.
    publishShownFrame(mRenderComp->currentTime().frame());
    return inside;
}

bool KYCompositeImpl::setCurrentFrame(int64_t frame) {
    if (!mRenderComp) return false;
    const bool inside = mRenderComp->setCurrentTime(TimeUnit(frame, mRenderComp->frameRate()));
    publishShownFrame(mRenderComp->currentTime().frame());
    return inside;
}

bool KYCompositeImpl::isComeToEnd() {
    // The last of 90 frames is 89, hence the minus one. With no frames the test is 0 >= -1, so an
    // empty composite counts as being at its end. The qualified call to currentFrame() bypasses an
    // override in a subclass.
    return KYCompositeImpl::currentFrame() >= frames() - 1;
}

bool KYCompositeImpl::stepForward() {
    // Makes no test against frames(): the result is the composition's own answer for the next
    // frame, and false when there is no composition.
    return KYCompositeImpl::setCurrentFrame(KYCompositeImpl::currentFrame() + 1);
}

int64_t KYCompositeImpl::currentFrame() {
    return mRenderComp ? mShownFrame.load() : 0;
}

double KYCompositeImpl::shownSeconds() const {
    const double rate = mRenderComp ? mRenderComp->frameRate() : 0.0;
    // Frame 45 at 30 fps gives 1.5. A rate of 0 gives 0 instead of a division by zero.
    return rate > 0.0 ? static_cast<double>(mShownFrame.load()) / rate : 0.0;
}

int KYCompositeImpl::outputTexture() {
    return mOutputTexture.load();
}

// ---- groups ----

KYZUTrackGroup* KYCompositeImpl::addGroupAtIndex(int index) {
    auto* made = new KYTrackGroupImpl(this);
    std::lock_guard<std::mutex> lock(mMutex);
    // An index outside the list, negative ones included, appends the group on top. With three
    // groups, 1 inserts above the bottom one, while 3 and -1 both append.
    if (index < 0 || static_cast<size_t>(index) >= mGroups.size()) {
        mGroups.push_back(made);
    } else {
        mGroups.insert(mGroups.begin() + index, made);
    }
    return made;
}

KYZUTrackGroup* KYCompositeImpl::group(const std::string& uuid) {
    std::lock_guard<std::mutex> lock(mMutex);
    for (KYZUTrackGroup* group : mGroups) {
        if (group->uuid() == uuid) return group;
    }
    return nullptr;
}

KYZUTrackGroup* KYCompositeImpl::groupAtIndex(int index) {
    std::lock_guard<std::mutex> lock(mMutex);
    if (index < 0 || static_cast<size_t>(index) >= mGroups.size()) return nullptr;
    return mGroups[static_cast<size_t>(index)];
}

void KYCompositeImpl::moveGroupTo(const std::string& uuid, int index) {
    std::lock_guard<std::mutex> lock(mMutex);
    const auto at =
        std::find_if(mGroups.begin(), mGroups.end(), [&](KYZUTrackGroup* g) { return g->uuid() == uuid; });
    if (at == mGroups.end()) return;
    KYZUTrackGroup* moved = *at;
    mGroups.erase(at);
    // The index counts positions in the list after the group was taken out. Moving A of A, B, C to
    // 1 leaves B, C and then gives B, A, C; moving it to 2 gives B, C, A. A negative index means
    // the bottom here, whereas addGroupAtIndex() appends for it.
    if (index <= 0) {
        mGroups.insert(mGroups.begin(), moved);
    } else if (static_cast<size_t>(index) < mGroups.size()) {
        mGroups.insert(mGroups.begin() + index, moved);
    } else {
        mGroups.push_back(moved);
    }
}

void KYCompositeImpl::deleteGroup(const std::string& uuid) {
    std::lock_guard<std::mutex> lock(mMutex);
    const auto at =
        std::find_if(mGroups.begin(), mGroups.end(), [&](KYZUTrackGroup* g) { return g->uuid() == uuid; });
    if (at == mGroups.end()) return;
    KYZUTrackGroup* removed = *at;
    mGroups.erase(at);
    // Runs with mMutex held, so the group's destructor must not call a locking method of this
    // composite. mTracks is not touched here.
    delete removed;
}

const std::vector<KYZUTrackGroup*>& KYCompositeImpl::groups() const {
    // Hands out the live list without the lock: a caller must not keep iterators into it across a
    // call that adds, moves or deletes a group.
    return mGroups;
}

// ---- tracks ----

KYZUMediaTrack* KYCompositeImpl::createMediaTrack(const KYZUResource& resource, double duration,
                                                  KYZU_ERROR_CODE* error) {
    // Validity is tested before the kind, so an invalid resource reports
    // KYZU_ERROR_INVALID_RESOURCE whatever its type. Either failure returns null before a track is
    // made.
    if (!resource.isValid()) {
        setErrorCode(error, KYZU_ERROR_INVALID_RESOURCE);
        return nullptr;
    }
    const KYZUResourceType type = resource.resourceType();
    if (type != KYZUResourceTypeMediaFile && type != KYZUResourceTypeTexture &&
        type != KYZUResourceTypeComposite) {
        setErrorCode(error, KYZU_ERROR_RESOURCE_TYPE);
        return nullptr;
    }
    return makeMediaTrack(resource, duration, error);
}

KYZUMediaTrack* KYCompositeImpl::createMediaTrack(const KYZUResource& resource, KYZU_ERROR_CODE* error) {
    return createMediaTrack(resource, 0.0, error);
}

KYZUStickerTrack* KYCompositeImpl::createStickerTrack(const KYZUResource& resource, double duration,
                                                      KYZU_ERROR_CODE* error) {
    if (!resource.isValid()) {
        setErrorCode(error, KYZU_ERROR_INVALID_RESOURCE);
        return nullptr;
    }
    if (resource.resourceType() != KYZUResourceTypeSticker) {
        setErrorCode(error, KYZU_ERROR_RESOURCE_TYPE);
        return nullptr;
    }
    return makeStickerTrack(resource, duration, error);
}

KYZUStickerTrack* KYCompositeImpl::createStickerTrack(const KYZUResource& resource, KYZU_ERROR_CODE* error) {
    return createStickerTrack(resource, 0.0, error);
}

KYZUTextTrack* KYCompositeImpl::createTextTrack(double duration, KYZU_ERROR_CODE* error) {
    return makeTextTrack(duration, error);
}

KYZUAudioTrack* KYCompositeImpl::createAudioTrack(const KYZUResource& resource, double duration,
                                                  KYZU_ERROR_CODE* error) {
    // Without an audio manager there is no mix for the track to join, so this is settled before
    // the resource is looked at.
    if (!mOwner || !mOwner->audioManager()) {
        setErrorCode(error, KYZU_ERROR_AUDIO_DISABLED);
        return nullptr;
    }
    return makeAudioTrack(resource, duration, error);
}

KYZUAudioTrack* KYCompositeImpl::createAudioTrack(const KYZUResource& resource, KYZU_ERROR_CODE* error) {
    return createAudioTrack(resource, 0.0, error);
}

void KYCompositeImpl::registerTrack(KYZUTrack* track) {
    // Null is ignored, which lets callers pass on a failed copy. The id must be free: an entry
    // already stored under it is replaced in the map, not deleted.
    if (track) mTracks[track->uuid()] = track;
}

void KYCompositeImpl::deleteTrack(const std::string& uuid) {
    const auto found = mTracks.find(uuid);
    if (found == mTracks.end()) return;
    KYZUTrack* removed = found->second;
    const std::string groupId = removed->groupId();
    if (!groupId.empty()) {
        // group() has let mMutex go by the time it returns, so the removal runs without the lock.
        // The track leaves its group and the map before it is deleted; no later draw or hit test
        // can then reach it through them while its deletion waits in the task queue.
        if (KYZUTrackGroup* holder = group(groupId)) holder->removeTrack(uuid);
    }
    mTracks.erase(found);
    // Drawing skips audio tracks, so one of them need not wait for the drawing thread.
    if (removed->type() == KYZUTrackTypeAudio) {
        forgetAudioTrack(removed);
        delete removed;
        return;
    }
    // A visual track holds GL objects and render sources: it goes on the
    // drawing thread, before the next frame is drawn.
    mOwner->postTask([removed] { delete removed; });
}

KYZUTrack* KYCompositeImpl::cloneTrack(KYZUTrack* track) {
    if (!track) return nullptr;
    KYZUTrack* copy = copyOfTrack(track);
    // Only enters the copy in the map; it is drawn once it is also in a group. A null copy passes
    // through and is returned to the caller.
    registerTrack(copy);
    return copy;
}

KYZUTrack* KYCompositeImpl::cloneTrack(const std::string& uuid) {
    KYZUTrack* original = track(uuid);
    if (!original) return nullptr;
    KYZUTrack* copy = cloneOfOwnTrack(original);
    registerTrack(copy);
    return copy;
}

KYZUTrack* KYCompositeImpl::track(const std::string& uuid) {
    const auto found = mTracks.find(uuid);
    return found == mTracks.end() ? nullptr : found->second;
}

const std::map<std::string, KYZUTrack*>& KYCompositeImpl::tracks() {
    return mTracks;
}

// ---- hit tests ----

std::vector<KYZUTrack*> KYCompositeImpl::collectHits(float x, float y, const KYZUTrackType* type,
                                                     bool firstOnly) {
    std::vector<KYZUTrack*> hits;
    // No audio track can be hit, so a request for that kind ends before taking the lock.
    if (type && *type == KYZUTrackTypeAudio) return hits;
    std::lock_guard<std::mutex> lock(mMutex);
    // Walks groups and tracks backwards because later ones are drawn on top, so the topmost hit
    // comes first. With A, B in group 0 and C in group 1, hits come as C, B, A, and firstOnly
    // stops at C.
    for (auto group = mGroups.rbegin(); group != mGroups.rend(); ++group) {
        const std::vector<KYZUTrack*> listed = (*group)->tracks();
        for (auto it = listed.rbegin(); it != listed.rend(); ++it) {
            KYZUTrack* candidate = *it;
            if (!candidate->isEnabled() || candidate->type() == KYZUTrackTypeAudio) continue;
            if (type && candidate->type() != *type) continue;
            if (!isHitAt(candidate, x, y)) continue;
            hits.push_back(candidate);
            if (firstOnly) return hits;
        }
    }
    return hits;
}

KYZUTrack* KYCompositeImpl::hitTest(float x, float y, KYZUTrackType type) {
    const std::vector<KYZUTrack*> hits = collectHits(x, y, &type, true);
    return hits.empty() ? nullptr : hits.front();
}

KYZUTrack* KYCompositeImpl::hitTest(float x, float y) {
    const std::vector<KYZUTrack*> hits = collectHits(x, y, nullptr, true);
    return hits.empty() ? nullptr : hits.front();
}

std::vector<KYZUTrack*> KYCompositeImpl::hitTestEx(float x, float y, KYZUTrackType type) {
    return collectHits(x, y, &type, false);
}

std::vector<KYZUTrack*> KYCompositeImpl::hitTestEx(float x, float y) {
    return collectHits(x, y, nullptr, false);
}

// ---- prefetch ----

void KYCompositeImpl::prefetch(const TimeUnit& time, FrameRequestMap& requests) {
    // The due tracks are gathered under the lock and asked after it is let go. A track whose work
    // leads into another composite's prefetchChild(), which locks that composite's mutex, then
    // does not hold two composite locks at once.
    std::vector<KYZUTrack*> due;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        for (KYZUTrackGroup* group : mGroups) {
            for (KYZUTrack* candidate : group->tracks()) {
                if (candidate->type() != KYZUTrackTypeAudio && candidate->containsTime(time.seconds())) {
                    due.push_back(candidate);
                }
            }
        }
    }
    for (KYZUTrack* candidate : due) prefetchTrack(candidate, time, requests);
}

void KYCompositeImpl::prefetchChild(const TimeUnit& time, FrameRequestMap& requests) {
    std::vector<KYZUTrack*> due;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        for (KYZUTrackGroup* group : mGroups) {
            for (KYZUTrack* candidate : group->tracks()) {
                // Differs from prefetch() in this test: a disabled track inside a child composite
                // requests no source frames.
                if (candidate->type() != KYZUTrackTypeAudio && candidate->isEnabled() &&
                    candidate->containsTime(time.seconds())) {
                    due.push_back(candidate);
                }
            }
        }
    }
    for (KYZUTrack* candidate : due) prefetchTrack(candidate, time, requests);
}

// ---- placement and release ----

void KYCompositeImpl::setPlacement(const KYCompositePlacement& placement) {
    if (placement == mPlacement) return;
    // Stored before the tracks are told, so that placement() already gives them the new value.
    mPlacement = placement;
    for (const auto& entry : mTracks) onPlacementChanged(entry.second);
}

void KYCompositeImpl::setRenderComp(RenderComp* comp) {
    // For a child, release() also destroys the composition held so far, so comp must not be that
    // same object.
    if (mRenderComp) release();
    mRenderComp = comp;
    // The composition counts in unsigned 64 bits and the published count is signed, so a larger
    // value is capped at the signed maximum instead of turning negative.
    mFrameCount.store(
        comp ? static_cast<int64_t>(std::min<uint64_t>(
                   comp->frameCount(), static_cast<uint64_t>(std::numeric_limits<int64_t>::max())))
             : 0);
    // The old frame and texture belonged to the previous composition; readers see 0 until the new
    // one is moved and drawn.
    mShownFrame.store(0);
    mOutputTexture.store(0);
}

void KYCompositeImpl::releaseRenderComp() {
    if (mRenderComp) mRenderComp->release();
}

void KYCompositeImpl::deleteGLObjects() {
    // The GL functions are fetched only when there is a texture to delete, so a composite that
    // made none is released without them. Each handle is emptied afterwards, which keeps a second
    // call from deleting the same name again.
    const bool any = !mTransitionTexture.isEmpty() || !mTargetTexture.isEmpty();
    OpenGLSuite* gl = any ? openGLSuite() : nullptr;
    for (GLTexture* texture : {&mTransitionTexture, &mTargetTexture}) {
        if (texture->isEmpty()) continue;
        const GLuint name = texture->id();
        if (gl) gl->glDeleteTextures(1, &name);
        *texture = GLTexture();
    }
}

void KYCompositeImpl::release() {
    // The groups are swapped out under the lock and deleted outside it: other users of the lock
    // see an empty list, and the group destructors run with mMutex free.
    std::vector<KYZUTrackGroup*> groups;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        groups.swap(mGroups);
    }
    for (KYZUTrackGroup* group : groups) delete group;
    std::map<std::string, KYZUTrack*> tracks;
    tracks.swap(mTracks);
    for (auto& entry : tracks) {
        if (entry.second->type() == KYZUTrackTypeAudio) forgetAudioTrack(entry.second);
        // Deletes visual tracks at once, where deleteTrack() leaves them to the drawing thread.
        // While any exist, release() therefore belongs on that thread, with the GL context
        // current.
        delete entry.second;
    }
    deleteGLObjects();
    // The layer list may still hold mTransitionLayer from the last frame, so it is emptied before
    // that layer is deleted.
    if (mRenderComp) mRenderComp->clearLayers();
    // The layer goes before the source it shows, the same order endFrame() uses for the further
    // transition layers.
    delete mTransitionLayer;
    mTransitionLayer = nullptr;
    // The project's render root is asked only for what is registered in it:
    // the root composite releases after its owner has let the root go.
    if (!mTransitionSourceKey.empty()) {
        if (RenderManager* root = mOwner->renderManager()) root->removeSource(mTransitionSourceKey, true);
        mTransitionSourceKey.clear();
    }
    // The root composite's composition is the render root itself, which belongs to the owner, so
    // it is only let go here. A child's composition is destroyed.
    if (mRenderComp && mRenderComp->rootManager() != mRenderComp) {
        // Registered under its name it goes with the registry entry; one the
        // registry did not take (its name was taken) is deleted here.
        RenderManager* root = mRenderComp->rootManager();
        if (root && root->findComp(mRenderComp->name()) == mRenderComp) {
            root->removeComp(mRenderComp->name(), true);
        } else {
            delete mRenderComp;
        }
    }
    // From here on size, rate, frame count and uuid() answer 0 or empty, and setting a time
    // returns false.
    mRenderComp = nullptr;
}

}  // namespace KYEdit
