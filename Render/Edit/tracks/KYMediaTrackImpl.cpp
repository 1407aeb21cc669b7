/*
 * Binds a track's material to a source in the render root's pool and shows it frame by frame.
 * setResource is the way in for constructors and replacement: it drops the old binding, makes the
 * package, then the source, then stores the clip's times and makes the sound. Several host setters
 * only store a value, which prepareFrame hands to the layer and the source on the drawing thread.
 * In each frame the time mapping comes first, then the main source's picture, the crop drawn from
 * it, the mask, and last the base track's own preparation. Without a main source the layer shows
 * nothing.
 */
#include "Render/Edit/tracks/KYMediaTrackImpl.h"

#include <algorithm>

#include "Render/Core/Identifiers.h"
#include "Render/Core/TimeUnit.h"
#include "Render/Edit/KYZUResource.h"
#include "Render/Edit/KYZUShape.h"
#include "Render/Edit/KYZUTrackGroup.h"
#include "Render/Edit/effects/KYTransitionEffectImpl.h"
#include "Render/Edit/packages/KYCompositePackage.h"
#include "Render/Edit/packages/KYMediaFilePackage.h"
#include "Render/Edit/packages/KYPackage.h"
#include "Render/Edit/packages/KYTexturePackage.h"
#include "Render/Edit/packages/KYTransitionPackage.h"
#include "Render/Edit/project/KYCompositeImpl.h"
#include "Render/Edit/project/KYEditManagerInternal.h"
#include "Render/Edit/project/ZuEditRender.h"
#include "Render/Edit/tracks/KYVideoSequenceDelegate.h"
#include "Render/Edit/values/KYValueConversions.h"
#include "Render/Graph/MaskRender.h"
#include "Render/Graph/RenderComp.h"
#include "Render/Media/AVSource.h"
#include "Render/Media/VideoSequenceData.h"
#include "Render/Media/ZuReplaceableAssetInfo.h"
#include "Render/Shape/Path.h"
#include "Render/log/corelog.h"

namespace KYEdit {

using namespace KYVideoEngine::Core;

namespace {

// Stills and textures last this long when the caller gives no duration.
constexpr double kStillSeconds = 3.0;

// -201 for an invalid resource, -202 for one that is no material; true
// for a media file, a texture or a composite.
bool checkMaterial(const KYZUResource& resource, KYZU_ERROR_CODE* error) {
    if (!resource.isValid()) {
        setErrorCode(error, KYZU_ERROR_INVALID_RESOURCE);
        return false;
    }
    const KYZUResourceType type = resource.resourceType();
    if (type != KYZUResourceTypeMediaFile && type != KYZUResourceTypeTexture &&
        type != KYZUResourceTypeComposite) {
        setErrorCode(error, KYZU_ERROR_RESOURCE_TYPE);
        return false;
    }
    return true;
}

}  // namespace

KYMediaTrackImpl::KYMediaTrackImpl(KYCompositeImpl* composite, const KYZUResource& resource, double duration)
    : KYRenderTrackImpl(composite, KYZUTrackTypeMedia) {
    setResource(resource, duration, nullptr);
}

// Builds the copy through the ordinary setters, so it gets a package, source and sound of its own
// and shares none with the original. The material has to be bound first, because binding resets
// the offset and creates the objects that the later steps act on. The transition is not taken
// over.
KYMediaTrackImpl::KYMediaTrackImpl(KYCompositeImpl* composite, const KYMediaTrackImpl& other)
    : KYRenderTrackImpl(composite, other) {
    auto& source = const_cast<KYMediaTrackImpl&>(other);
    // The base carried the material window over at speed 1; binding starts
    // it afresh, so it is given back before the speed makes timeline
    // lengths of it (the copy then lasts as long as the original).
    setResource(other.mPackage ? source.mPackage->resource() : KYZUResource(), other.storedDuration(),
                nullptr);
    KYRenderTrackImpl::setOffset(other.storedOffset());
    copyAudioSettings(other);
    if (other.mPlayBackward) setPlayBackward(true);
    if (other.mSpeedCurve) {
        applySpeedCurve(source.speedCurve(), other.mSpeedCurveRange, other.mCurveLength);
    } else {
        setSpeed(other.mSpeed);
    }
    if (source.freezeTime() >= 0.0) setFreezeTime(source.freezeTime());
    setLoop(source.isLoop());
    if (source.hasCrop()) {
        const CropSettings crop = source.cropSettings();
        setCrop(crop.width, crop.height, fromEngine(crop.affine));
    }
    // The original's mask is held still while it is read. The setters below lock the mutex of the
    // new track, a different one, so this does not block itself.
    std::lock_guard<std::mutex> lock(source.mMaskMutex);
    if (other.mMaskShape) {
        setMaskShape(*other.mMaskShape);
        setMaskInverse(other.mMaskInverse);
        setMaskAffine(other.mMaskAffine);
    }
}

// Here the sources leave the pool at once instead of through a posted task. The sequence adapter
// is deleted last, after the source that holds it has been removed.
KYMediaTrackImpl::~KYMediaTrackImpl() {
    removeAudioPart();
    if (mMainSource) {
        if (RenderAVLayer::source() == mMainSource) clearSource();
        if (RenderManager* root = renderRoot()) root->removeSource(mMainSource->key(), true);
        mMainSource = nullptr;
    }
    delete mTransition;
    delete mMaskShape;
    releaseCrop();
    delete mPackage;
    delete mSequenceDelegate;
}

RenderManager* KYMediaTrackImpl::renderRoot() const {
    return editManagerInternal()->renderManager();
}

// The copy is made for the same composite, and the caller receives it as a plain pointer.
KYRenderTrackImpl* KYMediaTrackImpl::clone() {
    return new KYMediaTrackImpl(compositeImpl(), *this);
}

// ---- binding ----

void KYMediaTrackImpl::dropBinding() {
    removeAudioPart();
    delete mPackage;
    mPackage = nullptr;
    if (mMainSource) {
        // The layer lets the source go now; the pool deletes it on the
        // drawing thread before the next frame.
        if (!sourceKey().empty()) clearSource();
        // The task carries the key and the project but not the track, so it still works when the
        // track has been deleted or bound to other material by the time it runs.
        const std::string key = mMainSource->key();
        KYEditManagerInternal* project = editManagerInternal();
        project->postTask([project, key] {
            if (RenderManager* root = project->renderManager()) root->removeSource(key, true);
        });
        // Forgotten at once, so the following frame treats the track as empty although the pool
        // may still hold the source.
        mMainSource = nullptr;
        releaseCrop();
    }
    // The sequence source holds the adapter until it is deleted; the
    // adapter goes after it.
    if (mSequenceDelegate) {
        KYVideoSequenceDelegate* adapter = mSequenceDelegate;
        mSequenceDelegate = nullptr;
        editManagerInternal()->postTask([adapter] { delete adapter; });
    }
}

// Adds a source of the kind the resource calls for and returns its key, or an empty string when
// none can be made. It reads mPackage, which must already belong to this resource.
std::string KYMediaTrackImpl::createSource(const KYZUResource& resource) {
    RenderManager* root = renderRoot();
    if (!root || !mPackage) return std::string();
    const std::string key = generateUniqueId();
    switch (resource.resourceType()) {
        case KYZUResourceTypeMediaFile: {
            auto* media = dynamic_cast<KYMediaFilePackage*>(mPackage);
            if (!media) return std::string();
            if (media->data().mFileType == KYZUFileTypeSequence) {
                VideoSequenceData* sequence = media->parseSequence();
                if (!sequence) return std::string();
                if (KYZUVideoSequenceDelegate* host = media->data().mDelegate) {
                    // Made only when the host supplied a delegate; otherwise the source is added
                    // with a null adapter, since dropBinding has cleared the member.
                    mSequenceDelegate = new KYVideoSequenceDelegate(host);
                }
                return root->addVideoSequenceSource(*sequence, key, mSequenceDelegate);
            }
            return root->addFileSource(media->path(), key, 0.0, std::string());
        }
        case KYZUResourceTypeComposite: {
            auto* child = dynamic_cast<KYCompositePackage*>(mPackage);
            // A child composite can be shown only once it has its render composition, as the
            // source draws from that object.
            if (!child || !child->composite() || !child->composite()->renderComp()) return std::string();
            return root->addCompSource(child->composite()->renderComp(), key, std::string());
        }
        case KYZUResourceTypeTexture: {
            auto* texture = dynamic_cast<KYTexturePackage*>(mPackage);
            if (!texture) return std::string();
            return root->addTextureSource(GLTexture(texture->textureId(), texture->flip()), 2,
                                          texture->data().mWidth, texture->data().mHeight, key);
        }
        default:
            return std::string();
    }
}

// Prefers the length known to the bound package or the live child composite and falls back to the
// one recorded in the resource. For this, mPackage must already be the new one.
double KYMediaTrackImpl::naturalDuration(const KYZUResource& resource) {
    switch (resource.resourceType()) {
        case KYZUResourceTypeMediaFile:
            return toTimelineTime(mPackage ? mPackage->data().mDuration : resource.duration());
        case KYZUResourceTypeComposite: {
            KYCompositeImpl* child = childComposite();
            return toTimelineTime(child ? child->duration() : resource.duration());
        }
        default:
            return kStillSeconds;
    }
}

bool KYMediaTrackImpl::setResource(const KYZUResource& resource, double duration, KYZU_ERROR_CODE* error) {
    if (!checkMaterial(resource, error)) return false;
    // Like the material check, this comes before dropBinding, so a refused resource leaves the
    // track showing what it had.
    if (showsOwnComposite(resource)) {
        logWarn("KYMediaTrackImpl: composite %s shows the track's own composite; it is not shown",
                resource.compositeId().c_str());
        setErrorCode(error, KYZU_ERROR_INVALID_ARGUMENT);
        return false;
    }
    dropBinding();
    mPackage = KYPackage::create(resource, editManagerInternal());
    const std::string key = createSource(resource);
    // A stored negative duration means the material's own length, as 0 does.
    if (duration <= 0.0) duration = naturalDuration(resource);
    RenderManager* root = renderRoot();
    mMainSource = key.empty() || !root ? nullptr : root->findSource(key);
    // The old binding is gone by now, so a failure here leaves the track empty and isValid()
    // false.
    if (!mMainSource) {
        logError("KYMediaTrackImpl: no source for the resource '%s' (type %d, file type %d)",
                 resource.resourcePath().c_str(), static_cast<int>(resource.resourceType()),
                 static_cast<int>(resource.fileType()));
        delete mPackage;
        mPackage = nullptr;
        delete mSequenceDelegate;
        mSequenceDelegate = nullptr;
        setErrorCode(error, KYZU_ERROR_INVALID_ARGUMENT);
        return false;
    }
    // The source gets its loop flag before the layer takes it.
    applyLoopMode();
    setSource(mMainSource);
    publishSize();
    // A new source plays forwards; the track's reverse holds for any
    // material it shows.
    if (mPlayBackward) mMainSource->setReverse(true);
    // New material starts at its beginning; a caller that wants an offset sets it after binding,
    // as the copy constructor does.
    KYRenderTrackImpl::setOffset(0.0);
    KYRenderTrackImpl::setDuration(duration);
    onSizeChanged();
    // The sound is made last, when the source is known to exist and the clip's times are stored.
    createAudioPart(resource);
    setErrorCode(error, KYZU_ERROR_NONE);
    return true;
}

void KYMediaTrackImpl::unbind() {
    dropBinding();
}

// The clip never grows by a replacement. A clip of 5 s given material that fills 2 s becomes 2 s
// long, while material of 8 s leaves it at 5 s. If the shorter value is 0 or less, setResource
// uses the material's own length.
bool KYMediaTrackImpl::replaceResource(const KYZUResource& resource, KYZU_ERROR_CODE* error) {
    if (!checkMaterial(resource, error)) return false;
    const double length = resource.resourceType() == KYZUResourceTypeTexture
                              ? kStillSeconds
                              : toTimelineTime(resource.duration());
    return setResource(resource, std::min(duration(), length), error);
}

void KYMediaTrackImpl::applyLoopMode() {
    if (!mMainSource) return;
    const int32_t loop = isLoop() ? 1 : 0;
    // Called for every frame, so the asset info is copied and set only when the flag really
    // differs.
    if (mMainSource->assetInfo()->mLoop == loop) return;
    ZuReplaceableAssetInfo info = *mMainSource->assetInfo();
    info.mLoop = loop;
    mMainSource->setAssetInfo(info);
}

// Keeps composites from containing themselves: if A shows B, a track inside B may not show A, or
// drawing either would never end.
bool KYMediaTrackImpl::showsOwnComposite(const KYZUResource& resource) {
    if (resource.resourceType() != KYZUResourceTypeComposite || !editManagerInternal()) return false;
    const auto* child =
        dynamic_cast<KYCompositeImpl*>(editManagerInternal()->composite(resource.compositeId()));
    return child && child->shows(compositeImpl());
}

// The cast of a null package is null as well, so this also serves a track without material.
KYCompositeImpl* KYMediaTrackImpl::childComposite() {
    auto* child = dynamic_cast<KYCompositePackage*>(mPackage);
    return child ? child->composite() : nullptr;
}

// ---- KYZUTrack ----

bool KYMediaTrackImpl::isValid() {
    return mPackage != nullptr;
}

void KYMediaTrackImpl::setEnabled(bool enabled) {
    KYRenderTrackImpl::setEnabled(enabled);
    if (childComposite()) refreshEffects();
    syncAudio();
}

void KYMediaTrackImpl::setLoop(bool loop) {
    // The source the frame reads takes the flag on the drawing thread.
    KYRenderTrackImpl::setLoop(loop);
    syncAudio();
}

// The material's length in timeline seconds at constant speed: 10 s of video at speed 2 fill 5 s.
// Stills have no length of their own and give 0.
double KYMediaTrackImpl::resourceDuration() {
    if (!mPackage || isImage()) return 0.0;
    return mPackage->data().mDuration / mSpeed;
}

// A crop sets the size the track reports, whatever the size of the material; with a width of 0 the
// base answers.
int KYMediaTrackImpl::width() {
    const int cropped = cropSettings().width;
    return cropped > 0 ? cropped : KYRenderTrackImpl::width();
}

int KYMediaTrackImpl::height() {
    const int cropped = cropSettings().height;
    return cropped > 0 ? cropped : KYRenderTrackImpl::height();
}

// ---- KYZUMediaTrack ----

bool KYMediaTrackImpl::isImage() {
    if (!mPackage) return true;
    const int type = mPackage->data().mResourceType;
    if (type == KYZUResourceTypeTexture) return true;
    return type == KYZUResourceTypeMediaFile && mPackage->data().mFileType == KYZUFileTypeImage;
}

// Points into the package, so it holds only until the material is replaced or dropped.
const KYZUResource* KYMediaTrackImpl::resource() {
    return mPackage ? &mPackage->resource() : nullptr;
}

void KYMediaTrackImpl::setBlendMode(int mode) {
    // The layer and its compositing pass pick their program from it while
    // they draw: they take it on the drawing thread.
    mBlendMode.store(mode);
}

int KYMediaTrackImpl::blendMode() {
    return mBlendMode.load();
}

void KYMediaTrackImpl::applyHostValues() {
    applyLoopMode();
    const int mode = mBlendMode.load();
    // Both calls name the layer's class on purpose. The plain blendMode() is the override that
    // returns the host's value, so the comparison would find no difference and the layer would
    // never be told.
    if (RenderAVLayer::blendMode() != mode) RenderAVLayer::setBlendMode(mode);
}

void KYMediaTrackImpl::setPlayBackward(bool backward) {
    // Remembered in the track as well, because setResource has to apply it again to the next
    // source.
    mPlayBackward = backward;
    if (mMainSource) mMainSource->setReverse(backward);
}

bool KYMediaTrackImpl::isPlayBackward() {
    return mPlayBackward;
}

// ---- transition ----

bool KYMediaTrackImpl::hasTransition() {
    return mTransition && mTransition->package() != nullptr;
}

bool KYMediaTrackImpl::setTransition(const KYZUResource& transitionPackage, double duration,
                                     KYZU_ERROR_CODE* error) {
    if (!mTransition) mTransition = new KYTransitionEffectImpl(this);
    // When the package is refused, the duration is left untouched and the effect object stays for
    // a later try.
    if (!mTransition->setResource(transitionPackage, error)) return false;
    mTransition->setDuration(playableTransition(duration));
    return true;
}

void KYMediaTrackImpl::removeTransition() {
    if (mTransition) mTransition->unload();
}

void KYMediaTrackImpl::setTransitionDuration(double seconds) {
    if (mTransition) mTransition->setDuration(playableTransition(seconds));
}

// Takes the limit as given and does not look up the group, so it can run while the group holds its
// lock.
void KYMediaTrackImpl::limitTransitionTo(double seconds) {
    if (mTransition && mTransition->duration() > seconds) mTransition->setDuration(seconds);
}

// Asked for 3 s on a clip of 5 s followed by a media clip of 2 s, this gives 2 s. If the clip is
// the last of its group, in no group, or followed by another kind of track, only its own 5 s limit
// it and the 3 s stand.
double KYMediaTrackImpl::playableTransition(double seconds) {
    double longest = duration();
    const std::string id = groupId();
    KYZUTrackGroup* group = id.empty() || !compositeImpl() ? nullptr : compositeImpl()->group(id);
    if (group) {
        const std::vector<KYZUTrack*> tracks = group->tracks();
        const auto at = std::find(tracks.begin(), tracks.end(), static_cast<KYZUTrack*>(this));
        if (at != tracks.end() && std::next(at) != tracks.end() &&
            (*std::next(at))->type() == KYZUTrackTypeMedia)
            longest = std::min(longest, (*std::next(at))->duration());
    }
    return std::min(seconds, longest);
}

double KYMediaTrackImpl::transitionDuration() {
    return mTransition ? mTransition->duration() : 0.0;
}

const KYZUResource* KYMediaTrackImpl::transitionResource() {
    return hasTransition() ? mTransition->resource() : nullptr;
}

KYTransitionPackage* KYMediaTrackImpl::transitionPackage() {
    return mTransition ? dynamic_cast<KYTransitionPackage*>(mTransition->package()) : nullptr;
}

// ---- per frame ----

AVSource* KYMediaTrackImpl::currentSource() {
    return mCropSource ? mCropSource : mMainSource;
}

AVSource* KYMediaTrackImpl::passThroughSource() {
    // hasMask() looks at the host's setting, so a mask that has not reached the layer yet already
    // rules this out.
    if (!mMainSource || mCropSource || hasMask() || mMainSource->mediaType() != AVSource::kMediaVideo)
        return nullptr;
    const bool effects = genericEffectCount() + filterEffectCount() + videoEffectCount() +
                             animationEffectCount() + trackAnimationEffectCount() !=
                         0;
    return effects ? nullptr : mMainSource;
}

void KYMediaTrackImpl::prepareFrame(const TimeUnit& compTime) {
    takeDownShownAnimation();
    if (!mMainSource) {
        if (!sourceKey().empty()) clearSource();
        return;
    }
    applyHostValues();
    updateTimeRemap();
    if (KYCompositeImpl* child = childComposite()) {
        // The child may have changed since the last frame, so it is marked to be drawn again.
        if (child->renderComp()) child->renderComp()->setDirty(true);
    }
    const CropSettings crop = cropSettings();
    // Moving material needs its picture for this time before the crop can be drawn from it, so the
    // layer is put on the main source and updated first. A still skips this until a crop has been
    // set.
    if (!isImage() || crop.changed) {
        setSourceKey(mMainSource->key(), true);
        RenderAVLayer::update(compTime);
        updateCrop(crop);
    }
    const bool masked = updateMask() && mask();
    // From here on the layer shows the crop's result, or the main source without one, and the
    // second update below works on that.
    setSourceKey(currentSource()->key(), true);
    // The mask is switched on only for this frame's preparation and off again at the end.
    if (masked) mask()->setEnabled(true);
    updateAt(compTime, true);
    KYRenderTrackImpl::prepareFrame(compTime);
    if (masked && mask()) mask()->setEnabled(false);
}

void KYMediaTrackImpl::collectSourceFrames(const TimeUnit& compTime, FrameRequestMap& requests) {
    if (!mMainSource) return;
    // Done before the times are converted, so the frames requested are those that the current
    // speed curve or freeze will show.
    updateTimeRemap();
    // The main source is asked even under a crop, since the crop is drawn from its picture.
    mMainSource->collectFrameRequests(this, compToLayerTime(compTime), requests);
    KYRenderTrackImpl::collectSourceFrames(compTime, requests);
    if (mTransition) mTransition->prefetch(compTime, requests);
}

void KYMediaTrackImpl::refreshEffects() {
    KYRenderTrackImpl::refreshEffects();
    refreshChildPlacement();
    if (mTransition) mTransition->refresh();
    // A speed curve is laid over the clip's window, so its remapper has to be made again when the
    // clip's times may have changed; a constant speed needs none.
    if (mSpeedCurve) mRemapDirty = true;
    syncAudio();
}

// Translates this clip's times into project time for the child composite. With an outer origin of
// 10 and speed 2, k is 0.5: a clip starting at 4 and lasting 6 is heard from 12 to 15, and a
// source start of 3 puts the child's origin at 11.5. A clip speed of 1.5 makes the child's speed
// 3.
void KYMediaTrackImpl::refreshChildPlacement() {
    KYCompositeImpl* child = childComposite();
    if (!child) return;
    const KYCompositePlacement& outer = compositeImpl()->placement();
    const double k = 1.0 / static_cast<double>(outer.speed);
    KYCompositePlacement inner;
    inner.origin = outer.origin + sourceStart() * k;
    // The span is cut to that of the outer composite, so a nested clip is not heard beyond the
    // clip that contains it.
    inner.begin = std::max(outer.origin + startTime() * k, outer.begin);
    inner.end = std::min(outer.origin + (startTime() + duration()) * k, outer.end);
    inner.speed = static_cast<float>(static_cast<double>(outer.speed) * mSpeed);
    child->setPlacement(inner);
}

}  // namespace KYEdit
