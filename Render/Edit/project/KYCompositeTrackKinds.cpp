// The steps of a composite and of its groups that depend on a track's kind:
// making, copying and reading tracks of each kind, the sound of audio and
// media tracks, the hit test and prefetch of visual tracks, and the
// transition of media clips. Each kind brings its own step here when it is
// added to the library; a kind that is not part of it yet makes nothing
// (creation reports -1, "nothing made") and takes part in no other step.
// Drawing, which stacks visual tracks and blends media clips, is in
// KYCompositeDraw.cpp.
#include <algorithm>

#include "Render/Edit/KYZUResource.h"
#include "Render/Edit/packages/KYCompositePackage.h"
#include "Render/Edit/project/KYCompositeImpl.h"
#include "Render/Edit/project/KYEditManagerInternal.h"
#include "Render/Edit/project/KYTrackGroupImpl.h"
#include "Render/Edit/tracks/KYAudioManagerImpl.h"
#include "Render/Edit/tracks/KYAudioTrackImpl.h"
#include "Render/Edit/tracks/KYMediaTrackImpl.h"
#include "Render/Edit/tracks/KYRenderTrackImpl.h"
#include "Render/Edit/tracks/KYStickerTrackImpl.h"
#include "Render/Edit/tracks/KYTextTrackImpl.h"

namespace KYEdit {

using namespace KYVideoEngine::Core;

namespace {

// The child composite a media track shows, looked up among the project's
// children by the resource's composite id; null for other material.
KYCompositeImpl* shownComposite(KYEditManagerInternal* project, KYZUTrack* track) {
    auto* media = dynamic_cast<KYMediaTrackImpl*>(track);
    const KYZUResource* resource = media ? media->resource() : nullptr;
    if (!resource || resource->resourceType() != KYZUResourceTypeComposite || !project) return nullptr;
    const auto found = project->composites().find(resource->compositeId());
    return found == project->composites().end() ? nullptr : found->second;
}

// The audio track whose sound depends on the composite's placement: an
// audio track itself, or the sound of a media track; null for others.
KYAudioTrackImpl* soundOf(KYZUTrack* track) {
    if (auto* audio = dynamic_cast<KYAudioTrackImpl*>(track)) return audio;
    auto* media = dynamic_cast<KYMediaTrackImpl*>(track);
    return media ? media->audioPart() : nullptr;
}

}  // namespace

KYZUMediaTrack* KYCompositeImpl::makeMediaTrack(const KYZUResource& resource, double duration,
                                                KYZU_ERROR_CODE* error) {
    auto* made = new KYMediaTrackImpl(this, resource, duration);
    if (!made->isValid()) {
        // Its layer may hold GL objects already: it goes on the drawing thread.
        mOwner->postTask([made] { delete made; });
        setErrorCode(error, KYZU_ERROR_INVALID_ARGUMENT);
        return nullptr;
    }
    registerTrack(made);
    setErrorCode(error, KYZU_ERROR_NONE);
    return made;
}

KYZUStickerTrack* KYCompositeImpl::makeStickerTrack(const KYZUResource& resource, double duration,
                                                    KYZU_ERROR_CODE* error) {
    auto* made = new KYStickerTrackImpl(this, resource, duration);
    registerTrack(made);
    setErrorCode(error, KYZU_ERROR_NONE);
    return made;
}

KYZUTextTrack* KYCompositeImpl::makeTextTrack(double duration, KYZU_ERROR_CODE* error) {
    auto* made = new KYTextTrackImpl(this);
    made->setDuration(duration);
    registerTrack(made);
    setErrorCode(error, KYZU_ERROR_NONE);
    return made;
}

KYZUAudioTrack* KYCompositeImpl::makeAudioTrack(const KYZUResource& resource, double duration,
                                                KYZU_ERROR_CODE* error) {
    KYAudioManagerImpl* audio = mOwner->audioManagerImpl(true);
    KYAudioTrackImpl* made = audio ? audio->createAudioTrack(this, resource, duration, error) : nullptr;
    registerTrack(made);
    return made;
}

KYZUTrack* KYCompositeImpl::copyOfAudioTrack(KYZUTrack* track) {
    auto* audio = dynamic_cast<KYAudioTrackImpl*>(track);
    KYAudioManagerImpl* bridge = mOwner ? mOwner->audioManagerImpl(false) : nullptr;
    return audio && bridge ? bridge->cloneAudioTrack(this, *audio, nullptr) : nullptr;
}

KYZUTrack* KYCompositeImpl::copyOfTrack(KYZUTrack* track) {
    switch (track->type()) {
        case KYZUTrackTypeMedia:
            if (auto* media = dynamic_cast<KYMediaTrackImpl*>(track))
                return new KYMediaTrackImpl(this, *media);
            return nullptr;
        case KYZUTrackTypeSticker:
            if (auto* sticker = dynamic_cast<KYStickerTrackImpl*>(track))
                return new KYStickerTrackImpl(this, *sticker);
            return nullptr;
        case KYZUTrackTypeText:
            if (auto* text = dynamic_cast<KYTextTrackImpl*>(track)) return new KYTextTrackImpl(this, *text);
            return nullptr;
        case KYZUTrackTypeAudio:
            return copyOfAudioTrack(track);
        default:
            return nullptr;
    }
}

KYZUTrack* KYCompositeImpl::cloneOfOwnTrack(KYZUTrack* track) {
    if (track->type() == KYZUTrackTypeAudio) return copyOfAudioTrack(track);
    auto* visual = dynamic_cast<KYRenderTrackImpl*>(track);
    return visual ? visual->clone() : nullptr;
}

KYZUTrack* KYCompositeImpl::copyForComposite(KYZUTrack* track) {
    // The copy belongs to this composite, not to the one it is copied from;
    // an audio copy joins the mix like any new audio track.
    return copyOfTrack(track);
}

void KYCompositeImpl::forgetAudioTrack(KYZUTrack* track) {
    KYAudioManagerImpl* audio = mOwner ? mOwner->audioManagerImpl(false) : nullptr;
    if (audio) audio->removeTrack(track->uuid());
}

bool KYCompositeImpl::isHitAt(KYZUTrack* track, float x, float y) {
    auto* visual = dynamic_cast<KYZURenderTrack*>(track);
    return visual && visual->hitTest(x, y);
}

void KYCompositeImpl::prefetchTrack(KYZUTrack* track, const TimeUnit& time, FrameRequestMap& requests) {
    if (auto* visual = dynamic_cast<KYRenderTrackImpl*>(track)) visual->collectSourceFrames(time, requests);
}

void KYCompositeImpl::onDurationChanged(KYZUTrack* track) {
    // The end of the placement moved: the sound is pushed again.
    if (KYAudioTrackImpl* sound = soundOf(track)) sound->setPlacement(mPlacement);
    if (shownComposite(mOwner, track)) dynamic_cast<KYMediaTrackImpl*>(track)->refreshEffects();
}

void KYCompositeImpl::onPlacementChanged(KYZUTrack* track) {
    if (KYAudioTrackImpl* sound = soundOf(track)) sound->setPlacement(mPlacement);
    KYCompositeImpl* child = shownComposite(mOwner, track);
    if (!child) return;
    auto* media = dynamic_cast<KYMediaTrackImpl*>(track);
    const double inverse = 1.0 / static_cast<double>(mPlacement.speed);
    KYCompositePlacement derived;
    derived.origin = mPlacement.origin + media->sourceStart() * inverse;
    derived.begin = std::max(mPlacement.origin + media->startTime() * inverse, mPlacement.begin);
    derived.end =
        std::min(mPlacement.origin + (media->startTime() + media->duration()) * inverse, mPlacement.end);
    derived.speed = static_cast<float>(static_cast<double>(mPlacement.speed) * media->speed());
    derived.enabled = mPlacement.enabled && media->isEnabled();
    child->setPlacement(derived);
}

bool KYCompositeImpl::shows(const KYCompositeImpl* target) const {
    // Bindings that close a loop are refused, so the walk ends; the list of
    // composites already seen holds it to each child once all the same.
    std::vector<const KYCompositeImpl*> seen;
    std::vector<const KYCompositeImpl*> pending{this};
    while (!pending.empty()) {
        const KYCompositeImpl* composite = pending.back();
        pending.pop_back();
        if (composite == target) return true;
        if (std::find(seen.begin(), seen.end(), composite) != seen.end()) continue;
        seen.push_back(composite);
        for (const auto& entry : composite->mTracks) {
            auto* media = dynamic_cast<KYMediaTrackImpl*>(entry.second);
            auto* package = media ? dynamic_cast<KYCompositePackage*>(media->package()) : nullptr;
            if (package && package->composite()) pending.push_back(package->composite());
        }
    }
    return false;
}

void KYCompositeImpl::unbindTracksShowing(const KYCompositeImpl* shown) {
    for (const auto& entry : mTracks) {
        auto* media = dynamic_cast<KYMediaTrackImpl*>(entry.second);
        if (!media) continue;
        auto* package = dynamic_cast<KYCompositePackage*>(media->package());
        if (package && package->composite() == shown) media->unbind();
    }
}

double KYTrackGroupImpl::transitionDuration(KYZUTrack* track) {
    auto* media = dynamic_cast<KYZUMediaTrack*>(track);
    return media && media->hasTransition() ? media->transitionDuration() : 0.0;
}

}  // namespace KYEdit
