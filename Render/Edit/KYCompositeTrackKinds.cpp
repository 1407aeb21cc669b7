// The steps of a composite and of its groups that depend on a track's kind:
// making, copying and reading tracks of each kind, the sound of audio and
// media tracks, the hit test and prefetch of visual tracks, and the
// transition of media clips. Each kind brings its own step here when it is
// added to the library; a kind that is not part of it yet makes nothing
// (creation reports -1, "nothing made") and takes part in no other step.
#include "Render/Edit/KYCompositeImpl.h"
#include "Render/Edit/KYTrackGroupImpl.h"

namespace KYEdit {

using namespace KYVideoEngine::Core;

KYZUMediaTrack* KYCompositeImpl::makeMediaTrack(const KYZUResource& /*resource*/, double /*duration*/,
                                                KYZU_ERROR_CODE* error) {
    setErrorCode(error, KYZU_ERROR_INVALID_ARGUMENT);
    return nullptr;
}

KYZUStickerTrack* KYCompositeImpl::makeStickerTrack(const KYZUResource& /*resource*/, double /*duration*/,
                                                    KYZU_ERROR_CODE* error) {
    setErrorCode(error, KYZU_ERROR_INVALID_ARGUMENT);
    return nullptr;
}

KYZUTextTrack* KYCompositeImpl::makeTextTrack(double /*duration*/, KYZU_ERROR_CODE* error) {
    setErrorCode(error, KYZU_ERROR_INVALID_ARGUMENT);
    return nullptr;
}

KYZUAudioTrack* KYCompositeImpl::makeAudioTrack(const KYZUResource& /*resource*/, double /*duration*/,
                                                KYZU_ERROR_CODE* error) {
    setErrorCode(error, KYZU_ERROR_INVALID_ARGUMENT);
    return nullptr;
}

KYZUTrack* KYCompositeImpl::copyOfTrack(KYZUTrack* /*track*/) {
    return nullptr;
}

KYZUTrack* KYCompositeImpl::cloneOfOwnTrack(KYZUTrack* /*track*/) {
    return nullptr;
}

KYZUTrack* KYCompositeImpl::copyForComposite(KYZUTrack* /*track*/) {
    return nullptr;
}

void KYCompositeImpl::forgetAudioTrack(KYZUTrack* /*track*/) {}

bool KYCompositeImpl::isHitAt(KYZUTrack* /*track*/, float /*x*/, float /*y*/) {
    return false;
}

void KYCompositeImpl::prefetchTrack(KYZUTrack* /*track*/, const TimeUnit& /*time*/,
                                    FrameRequestMap& /*requests*/) {}

void KYCompositeImpl::onDurationChanged(KYZUTrack* /*track*/) {}

void KYCompositeImpl::onPlacementChanged(KYZUTrack* /*track*/) {}

double KYTrackGroupImpl::transitionDuration(KYZUTrack* /*track*/) {
    return 0.0;
}

}  // namespace KYEdit
