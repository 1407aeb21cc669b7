/*
 * Passes each sound setting of the host straight to one audio track and reads it back from there,
 * keeping no copy of its own.
 */
#include "Render/Edit/tracks/KYMediaAudio.h"

#include "Render/Edit/tracks/KYAudioTrackImpl.h"

namespace KYEdit {

// The track must not be null, as none of the methods checks it.
KYMediaAudio::KYMediaAudio(KYAudioTrackImpl* track) : mTrack(track) {}

KYMediaAudio::~KYMediaAudio() {
    // A pointer taken from audioTrack() ends with this object.
    delete mTrack;
}

void KYMediaAudio::setEnabled(bool enabled) {
    mTrack->setEnabled(enabled);
}

void KYMediaAudio::setFadeIn(double seconds) {
    mTrack->setFadeIn(seconds);
}

void KYMediaAudio::setFadeOut(double seconds) {
    mTrack->setFadeOut(seconds);
}

void KYMediaAudio::setVolume(float volume) {
    mTrack->setVolume(volume);
}

void KYMediaAudio::setPitch(float pitch) {
    mTrack->setPitch(pitch);
}

bool KYMediaAudio::isEnabled() {
    return mTrack->isEnabled();
}

double KYMediaAudio::fadeIn() {
    return mTrack->fadeIn();
}

double KYMediaAudio::fadeOut() {
    return mTrack->fadeOut();
}

float KYMediaAudio::volume() {
    return mTrack->volume();
}

float KYMediaAudio::pitch() {
    return mTrack->pitch();
}

}  // namespace KYEdit
