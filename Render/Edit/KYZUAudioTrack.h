#pragma once

#include "Render/Edit/KYEditExport.h"
#include "Render/Edit/KYZUTrack.h"

namespace KYEdit {

class KYZUResource;

// A track that only sounds: an audio file, or an audio sequence, on the
// composite's timeline. Offset and duration are kept in material seconds,
// so a speed change keeps the material and changes the timeline length.
// It is heard once a group lists it and its switch is on.
class KYEDIT_EXPORT KYZUAudioTrack : public KYZUTrack {
public:
    KYZUAudioTrack() = default;
    ~KYZUAudioTrack() override = default;

    // Setters of fades, volume and pitch ignore a value within 1e-6 of the
    // stored one.
    virtual void setFadeIn(double seconds) = 0;
    virtual void setFadeOut(double seconds) = 0;
    virtual void setVolume(float volume) = 0;
    virtual void setPitch(float pitch) = 0;
    // A speed that is not positive is refused (logged, nothing changes).
    virtual void setSpeed(float speed) = 0;
    virtual double fadeIn() = 0;
    virtual double fadeOut() = 0;
    virtual float volume() = 0;
    virtual float pitch() = 0;
    virtual float speed() = 0;
    virtual const KYZUResource& resource() = 0;
};

}  // namespace KYEdit
