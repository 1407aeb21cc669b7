#pragma once

#include "Render/Edit/KYEditExport.h"
#include "Render/Edit/KYZUNoneCopyable.h"

namespace KYEdit {

// The sound of a media track (a video file or a video sequence): its own
// switch, fades, volume and pitch. Its timing follows the clip. The media
// track owns it.
class KYEDIT_EXPORT KYZUAudio : public KYZUNoneCopyable {
public:
    KYZUAudio() = default;
    ~KYZUAudio() override = default;

    // The sound is heard while this switch is on and the clip is enabled,
    // in a group and not frozen.
    virtual void setEnabled(bool enabled) = 0;
    virtual void setFadeIn(double seconds) = 0;
    virtual void setFadeOut(double seconds) = 0;
    virtual void setVolume(float volume) = 0;
    virtual void setPitch(float pitch) = 0;
    virtual bool isEnabled() = 0;
    virtual double fadeIn() = 0;
    virtual double fadeOut() = 0;
    virtual float volume() = 0;
    virtual float pitch() = 0;
};

}  // namespace KYEdit
