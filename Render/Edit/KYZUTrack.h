#pragma once

#include <string>

#include "Render/Edit/KYEditExport.h"
#include "Render/Edit/KYZUErrorCode.h"
#include "Render/Edit/KYZUNoneCopyable.h"

namespace KYEdit {

class KYZUComposite;

// One track of a composite: a window on the composite's timeline that shows
// (or sounds) a stretch of its material. Times are seconds on the
// composite's timeline: the source start is where the material's time 0
// lies, the start time where the visible part begins (source start plus
// offset), the duration how long it is visible. The composite owns the
// track; a group lists it.
class KYEDIT_EXPORT KYZUTrack : public KYZUNoneCopyable {
public:
    KYZUTrack() = default;
    ~KYZUTrack() override = default;

    virtual bool isValid() = 0;
    virtual bool isEnabled() = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual bool isLoop() = 0;
    virtual void setLoop(bool loop) = 0;
    // Moves the visible start, keeping the offset.
    virtual void setStartTime(double seconds) = 0;
    // Moves the material's time 0, keeping the offset.
    virtual void setSourceStart(double seconds) = 0;
    virtual void setOffset(double seconds) = 0;
    virtual void setDuration(double seconds) = 0;
    virtual double sourceStart() = 0;
    virtual double startTime() = 0;
    virtual double offset() = 0;
    virtual double duration() = 0;
    // The material's own length.
    virtual double resourceDuration() = 0;
    // The composite time lies in the visible window.
    virtual bool containsTime(double seconds) = 0;
    virtual KYZUTrackType type() = 0;
    virtual std::string uuid() = 0;
    // The id of the group that lists the track; empty in none.
    virtual std::string groupId() = 0;
    virtual KYZUComposite* composite() = 0;
};

}  // namespace KYEdit
