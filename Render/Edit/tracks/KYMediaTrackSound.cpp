// The sound of a media track: the audio of a video file or of a video
// sequence, carried by an audio track of the project's mix that the clip
// keeps in step with itself. It is heard while the clip is enabled, in a
// group and not frozen, and while its own switch is on. Under a speed curve
// it plays at each moment the material time the picture shows (the curve's
// remapper is its time map), its pitch kept as at any speed; reverse play
// does not reverse it.
#include <memory>
#include <string>

#include "Render/Core/JsonReader.h"
#include "Render/Core/TimeFunctions.h"
#include "Render/Core/TimeRemapper.h"
#include "Render/Edit/KYZUResource.h"
#include "Render/Edit/packages/KYPackage.h"
#include "Render/Edit/project/KYEditManagerInternal.h"
#include "Render/Edit/tracks/KYAudioManagerImpl.h"
#include "Render/Edit/tracks/KYAudioTrackImpl.h"
#include "Render/Edit/tracks/KYMediaAudio.h"
#include "Render/Edit/tracks/KYMediaTrackImpl.h"

namespace KYEdit {

using namespace KYVideoEngine::Core;

KYZUAudio* KYMediaTrackImpl::audio() {
    return mAudio;
}

KYAudioTrackImpl* KYMediaTrackImpl::audioPart() const {
    return mAudio ? mAudio->audioTrack() : nullptr;
}

void KYMediaTrackImpl::createAudioPart(const KYZUResource& resource) {
    if (!mPackage || resource.resourceType() != KYZUResourceTypeMediaFile) return;
    const KYZUFileType kind = resource.fileType();
    if (kind != KYZUFileTypeVideo && kind != KYZUFileTypeSequence) return;
    KYAudioManagerImpl* manager = editManagerInternal()->audioManagerImpl(true);
    if (!manager) return;
    // A video's sound is read from its file as an audio file; a sequence
    // plays the sound of each of its files.
    KYZUResource sound = kind == KYZUFileTypeVideo
                             ? KYZUResource(KYZUResourceTypeAudioFile, resource.resourcePath())
                             : resource;
    // The sound of a video that cannot be read while the project is read
    // again is kept as it was read.
    if (!sound.isValid()) {
        if (const KYZUResource* kept =
                editManagerInternal()->keptFileResource(KYZUResourceTypeAudioFile, resource.resourcePath()))
            sound = *kept;
    }
    KYAudioTrackImpl* made = manager->createAudioTrack(compositeImpl(), sound, duration(), nullptr);
    if (!made) return;
    mAudio = new KYMediaAudio(made);
    syncAudio();
}

void KYMediaTrackImpl::createAwaitedAudioPart() {
    if (!mPackage || mPackage->data().mFileType != KYZUFileTypeVideo || !awaitsFile()) return;
    KYAudioManagerImpl* manager = editManagerInternal()->audioManagerImpl(true);
    if (!manager) return;
    KYAudioTrackImpl* made = manager->createAwaitedAudioTrack(
        compositeImpl(), mPackage->data().mPath, mPackage->data().mDuration, duration(), nullptr);
    if (!made) return;
    mAudio = new KYMediaAudio(made);
    syncAudio();
}

void KYMediaTrackImpl::copyAudioSettings(const KYMediaTrackImpl& other) {
    KYAudioTrackImpl* from = other.audioPart();
    KYAudioTrackImpl* to = audioPart();
    if (!from || !to) return;
    to->setEnabled(from->isEnabled());
    to->setVolume(from->volume());
    to->setPitch(from->pitch());
    to->setFadeIn(from->fadeIn());
    to->setFadeOut(from->fadeOut());
}

void KYMediaTrackImpl::removeAudioPart() {
    if (!mAudio) return;
    if (KYAudioManagerImpl* manager = editManagerInternal()->audioManagerImpl(false)) {
        manager->removeTrack(mAudio->audioTrack()->uuid());
    }
    delete mAudio;
    mAudio = nullptr;
}

void KYMediaTrackImpl::syncAudio() {
    KYAudioTrackImpl* sound = audioPart();
    if (!sound) return;
    const bool heard = timeEqual(mFreezeTime, -1.0) && !groupId().empty() && isEnabled();
    sound->setParentEnabled(heard);
    sound->setSpeed(toFloatClamped(mSpeed), false);
    sound->setTimeMap(soundTimeMap());
    sound->setLoop(isLoop());
    sound->setSourceStart(sourceStart());
    sound->setOffset(offset());
    sound->setDuration(duration());
}

std::shared_ptr<const TimeRemapper> KYMediaTrackImpl::soundTimeMap() {
    if (!mSpeedCurve || !mPackage) {
        mSoundMap.reset();
        mSoundMapInputs = SoundMapInputs{};
        return nullptr;
    }
    // Serial 0 is no curve: the first curve set is 1.
    const SoundMapInputs inputs{mCurveSerial,   mSpeedCurveRange,           storedDuration(),
                                storedOffset(), mPackage->data().mDuration, compFps()};
    if (inputs == mSoundMapInputs) return mSoundMap;
    auto made = std::make_shared<TimeRemapper>(compFps());
    buildCurveRemapper(*made);
    mSoundMapInputs = inputs;
    mSoundMap = made->mode() == TimeRemapper::kModeSpeedCurve ? std::move(made) : nullptr;
    return mSoundMap;
}

void KYMediaTrackImpl::setGroupId(const std::string& groupId) {
    KYRenderTrackImpl::setGroupId(groupId);
    syncAudio();
}

void KYMediaTrackImpl::clearGroupId() {
    KYRenderTrackImpl::clearGroupId();
    syncAudio();
}

}  // namespace KYEdit
