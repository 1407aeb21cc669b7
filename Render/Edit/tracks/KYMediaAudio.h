#pragma once

#include "Render/Edit/KYZUAudio.h"

namespace KYEdit {

class KYAudioTrackImpl;

// The sound of a media track as the host sees it: an audio track of the
// project that the media track keeps in step with the clip. Owns the track.
class KYMediaAudio : public KYZUAudio {
public:
    explicit KYMediaAudio(KYAudioTrackImpl* track);
    ~KYMediaAudio() override;

    void setEnabled(bool enabled) override;
    void setFadeIn(double seconds) override;
    void setFadeOut(double seconds) override;
    void setVolume(float volume) override;
    void setPitch(float pitch) override;
    bool isEnabled() override;
    double fadeIn() override;
    double fadeOut() override;
    float volume() override;
    float pitch() override;

    KYAudioTrackImpl* audioTrack() const { return mTrack; }

private:
    KYAudioTrackImpl* mTrack;
};

}  // namespace KYEdit
