#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Render/Edit/KYEditExport.h"
#include "Render/Edit/KYZUErrorCode.h"
#include "Render/Edit/KYZUNoneCopyable.h"

namespace KYEdit {

class KYZUAudioTrack;
class KYZUEditManager;
class KYZUMediaTrack;
class KYZUResource;
class KYZUStickerTrack;
class KYZUTextTrack;
class KYZUTrack;
class KYZUTrackGroup;

// One timeline of the project: an ordered list of track groups (bottom
// first, the drawing order), the tracks by id, and the composition that
// draws them. The project's root composite is the edit manager itself;
// child composites can be shown as the material of a media track. The
// composite owns its groups and tracks; a created track is in no group
// until the host adds it to one.
class KYEDIT_EXPORT KYZUComposite : public KYZUNoneCopyable {
public:
    KYZUComposite() = default;
    ~KYZUComposite() override = default;

    virtual KYZUEditManager* editManager() = 0;
    virtual int width() const = 0;
    virtual int height() const = 0;
    // The frame rate taken to the nearest integer.
    virtual int fps() const = 0;
    virtual int64_t frames() const = 0;
    // Seconds.
    virtual double duration() const = 0;
    // The latest end of a track of any group; 0 without groups.
    virtual double contentMaxTime(bool flag) = 0;
    virtual std::string uuid() = 0;

    // A negative index or one past the end appends; 0 puts it at the bottom.
    virtual KYZUTrackGroup* addGroupAtIndex(int index) = 0;
    virtual KYZUTrackGroup* group(const std::string& uuid) = 0;
    virtual KYZUTrackGroup* groupAtIndex(int index) = 0;
    // An index of 0 or less moves the group to the bottom (front), one past
    // the end to the top.
    virtual void moveGroupTo(const std::string& uuid, int index) = 0;
    // The group's tracks stay in the composite.
    virtual void deleteGroup(const std::string& uuid) = 0;
    virtual const std::vector<KYZUTrackGroup*>& groups() const = 0;

    virtual void setDurationInFrame(int64_t frames) = 0;
    // Frames = seconds at the frame rate, rounded up after 0.001 is taken off.
    virtual void setDuration(double seconds) = 0;
    // False when the time lies outside the composite (it then stands on its
    // first or last frame).
    virtual bool setCurrentTime(double seconds) = 0;
    virtual bool setCurrentFrame(int64_t frame) = 0;
    // Whether the composition stands on its last frame.
    virtual bool isComeToEnd() = 0;
    virtual bool stepForward() = 0;
    // The edit manager's: the frame the next draw shows. A child's: the
    // frame its composition stands on.
    virtual int64_t currentFrame() = 0;
    virtual void draw() = 0;
    // The texture of the last frame drawn; 0 before the first. Any thread.
    virtual int outputTexture() = 0;

    // A media file, texture or composite resource; duration 0 takes the
    // material's own length. -201 for an invalid resource, -202 for another
    // kind.
    virtual KYZUMediaTrack* createMediaTrack(const KYZUResource& resource, double duration,
                                             KYZU_ERROR_CODE* error) = 0;
    virtual KYZUMediaTrack* createMediaTrack(const KYZUResource& resource, KYZU_ERROR_CODE* error) = 0;
    virtual KYZUStickerTrack* createStickerTrack(const KYZUResource& resource, double duration,
                                                 KYZU_ERROR_CODE* error) = 0;
    virtual KYZUStickerTrack* createStickerTrack(const KYZUResource& resource, KYZU_ERROR_CODE* error) = 0;
    virtual KYZUTextTrack* createTextTrack(double duration, KYZU_ERROR_CODE* error) = 0;
    // -500 when audio is switched off.
    virtual KYZUAudioTrack* createAudioTrack(const KYZUResource& resource, double duration,
                                             KYZU_ERROR_CODE* error) = 0;
    virtual KYZUAudioTrack* createAudioTrack(const KYZUResource& resource, KYZU_ERROR_CODE* error) = 0;
    // Out of the composite and its group at once; a visual track is freed at
    // the next draw.
    virtual void deleteTrack(const std::string& uuid) = 0;
    // A copy into this composite, of a track of any composite.
    virtual KYZUTrack* cloneTrack(KYZUTrack* track) = 0;
    virtual KYZUTrack* cloneTrack(const std::string& uuid) = 0;
    virtual KYZUTrack* track(const std::string& uuid) = 0;
    virtual const std::map<std::string, KYZUTrack*>& tracks() = 0;
    // The topmost enabled visual track at the point (of that kind), as the
    // last frame drawn showed the time; audio tracks are never hit.
    virtual KYZUTrack* hitTest(float x, float y, KYZUTrackType type) = 0;
    virtual KYZUTrack* hitTest(float x, float y) = 0;
    // Every hit, topmost first.
    virtual std::vector<KYZUTrack*> hitTestEx(float x, float y, KYZUTrackType type) = 0;
    virtual std::vector<KYZUTrack*> hitTestEx(float x, float y) = 0;
};

}  // namespace KYEdit
