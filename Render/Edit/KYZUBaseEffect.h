#pragma once

#include <string>

#include "Render/Edit/KYEditExport.h"
#include "Render/Edit/KYZUEffectType.h"
#include "Render/Edit/KYZUNoneCopyable.h"

namespace KYEdit {

// An effect on a track as the host sees it: its kind, its place in time on
// the track (timeline seconds; the follow type anchors it to the material,
// the visible start or end of the track, or the whole track), how its
// template's time follows it (the extend type) and its template speed. The
// track's effect manager owns it.
class KYEDIT_EXPORT KYZUBaseEffect : public KYZUNoneCopyable {
public:
    KYZUBaseEffect() = default;
    ~KYZUBaseEffect() override = default;

    // A package is held (a generic effect is always valid).
    virtual bool isValid() = 0;
    virtual KYZUEffectType effectType() = 0;
    virtual double startTime() = 0;
    virtual double duration() = 0;
    // 0 from the material's time 0, 1 from the visible start (default), 2
    // ending before the visible end, 3 the whole visible track.
    virtual int followType() = 0;
    // 0 template time x speed, wrapped; 1 wrapped; 2 stretched over the
    // effect (default); 3 played once.
    virtual int extendType() = 0;
    virtual std::string uuid() = 0;
    virtual void setStartTime(double seconds) = 0;
    virtual void setDuration(double seconds) = 0;
    virtual void setFollowType(int type) = 0;
    virtual void setExtendType(int type) = 0;
    virtual void setSpeed(float speed) = 0;
    // The speed at which the template plays once over that many seconds.
    virtual void fitSpeedToDuration(double seconds) = 0;
    virtual float speed() = 0;
    // The template's own length at the current speeds, timeline seconds.
    virtual double resourceDuration() = 0;
};

}  // namespace KYEdit
