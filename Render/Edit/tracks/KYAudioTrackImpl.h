#pragma once

#include <rapidjson/fwd.h>

#include <memory>
#include <mutex>
#include <string>

#include "Render/Core/TimeRemapper.h"
#include "Render/Media/MediaFailure.h"

#include "Render/Edit/KYZUAudioTrack.h"
#include "Render/Edit/KYZUResource.h"
#include "Render/Edit/tracks/KYCompositePlacement.h"
#include "Render/Edit/tracks/KYGroupMember.h"
#include "Render/Edit/values/KYJsonWriter.h"

namespace KYVideoEngine::Audio {
struct AudioTrackSettings;
}

namespace KYEdit {

class KYCompositeImpl;

// The engine's audio-only track over one settings record of the audio
// engine. The record holds the timeline times (start of the material, in
// and out point, in the composite's seconds); the track keeps its own
// start, and its offset and duration in material seconds (timeline
// seconds times speed). Every change marks it dirty; the audio manager
// pushes dirty tracks into the mix, mapped onto the project timeline
// through the composite's placement.
//
// The editing thread sets values while the audio thread pushes them: the
// record, the flags and the placement copy are kept under the track's own
// mutex, and the push takes one consistent copy.
//
// A new track is silent until a group takes it (and its own switch is on).
// A stored track whose file is not there when it is read (moved away, on a
// drive that went) is kept over the file's path with every stored value,
// silent, and outside the mix until the file is back: the audio manager
// asks fileReturned before each push.
// Tracks are made, copied and read from JSON through the audio manager,
// which registers them; their composite owns them.
class KYAudioTrackImpl : public KYZUAudioTrack, public KYGroupMember {
public:
    // Over an audio file (file type 2) or a media sequence (file type 6);
    // duration in timeline seconds, 0 for the material's length.
    KYAudioTrackImpl(KYCompositeImpl* composite, const KYZUResource& resource, double duration);
    // A copy of other's times, values, switch and resource under a new id,
    // in no group, on composite.
    KYAudioTrackImpl(KYCompositeImpl* composite, const KYAudioTrackImpl& other);
    // A bare track with default settings and a new id, to be read from JSON.
    explicit KYAudioTrackImpl(KYCompositeImpl* composite);
    ~KYAudioTrackImpl() override;

    // ---- KYZUTrack ----
    // A usable resource, or a stored file that was away when it was read.
    bool isValid() override;
    bool isEnabled() override;
    void setEnabled(bool enabled) override;
    bool isLoop() override;
    void setLoop(bool loop) override;
    // Each time setter ignores a value within 1e-6 of the current one.
    // Moves the visible start; offset and duration stay.
    void setStartTime(double seconds) override;
    // Moves the material's time 0; the visible start follows at t + offset.
    void setSourceStart(double seconds) override;
    void setOffset(double seconds) override;
    void setDuration(double seconds) override;
    double sourceStart() override;
    double startTime() override;
    double offset() override;
    double duration() override;
    double resourceDuration() override;
    bool containsTime(double seconds) override;
    KYZUTrackType type() override;
    std::string uuid() override;
    std::string groupId() override;
    KYZUComposite* composite() override;

    // ---- KYZUAudioTrack ----
    void setFadeIn(double seconds) override;
    void setFadeOut(double seconds) override;
    void setVolume(float volume) override;
    void setPitch(float pitch) override;
    // Rebuilds the timeline window around the material: the visible start
    // stays, the visible length becomes dur / speed.
    void setSpeed(float speed) override;
    double fadeIn() override;
    double fadeOut() override;
    float volume() override;
    float pitch() override;
    float speed() override;
    const KYZUResource& resource() override;

    // ---- the group ----
    void setGroupId(const std::string& groupId) override;
    void clearGroupId() override;

    // ---- what the audio manager, the composite and the media track use ----
    // A consistent copy of the settings record.
    KYVideoEngine::Audio::AudioTrackSettings audioTrackData();
    // Replaces the settings but keeps the track's id, path and duration.
    void setAudioTrackData(const KYVideoEngine::Audio::AudioTrackSettings& settings);
    // The id the engine confirmed.
    void setId(const std::string& id);
    // Heard only while a group holds it (or, for media sound, while the
    // clip is enabled, grouped and not frozen).
    void setParentEnabled(bool parentEnabled);
    bool isParentEnabled();
    // The speed alone (rebuild false keeps the timeline times, as the
    // media track's sound does); a speed that is not positive is refused.
    void setSpeed(float speed, bool rebuild);
    // The material second of each moment of a track whose speed changes
    // along it, for its local time (timeline time less its source start);
    // null for its one speed. Marks the track dirty when the map changes.
    void setTimeMap(std::shared_ptr<const KYVideoEngine::Core::TimeRemapper> map);
    void setDirty(bool dirty);
    bool isDirty();
    // Where the composite lies on the project timeline; marks the track dirty.
    void setPlacement(const KYCompositePlacement& placement);
    // When dirty: the settings mapped onto the project timeline through the
    // placement, and the flag cleared, in one step. False when clean.
    bool takeUpdate(KYVideoEngine::Audio::AudioTrackSettings& mapped);
    // Read from JSON while its file was not there, and not back since:
    // the mix does not hold it.
    bool isAwaitingFile();
    // Once the awaited file changed (put back, replaced) and opens as
    // sound: takes its rate, channels and length, marks the track dirty and
    // answers true, once. False while it is away or no sound; the reason a
    // changed file cannot be used is said once per change.
    bool fileReturned();
    // Over a file that cannot be opened, whose material lasts the seconds
    // given: silent and outside the mix until it is back (isAwaitingFile).
    void awaitFile(const std::string& path, double materialSeconds);
    // A copy on the same composite (not registered by itself).
    KYAudioTrackImpl* clone();
    KYCompositeImpl* compositeImpl() const { return mComposite; }

    // AudioTrackJson: "type" 3, "pack", "id", "enable", "start", "offset",
    // "dur", "vol", "fade_in", "fade_out", "speed", "pitch", "loop".
    void toJson(KYJsonWriter& writer);
    // Reads what toJson wrote (also "c_enable"; "type" is not read); a
    // "pack" holding sequence text becomes a media sequence again. A file
    // that is not there keeps its path (isAwaitingFile). The track is
    // silent afterwards until a group takes it.
    void fromJson(const rapidjson::Value& object);

private:
    void initFromResource(const KYZUResource& resource);
    // Under the lock: keeps the stored path of a file that is not there.
    void awaitFileLocked(const std::string& path);
    // Under the lock.
    void setDurationLocked(double seconds);
    void setOffsetLocked(double seconds);
    void setSourceStartLocked(double seconds);
    void applySpeedLocked(float speed, bool rebuild);
    void updateHeardLocked();

    std::mutex mMutex;
    KYCompositeImpl* mComposite;
    std::unique_ptr<KYVideoEngine::Audio::AudioTrackSettings> mSettings;
    KYZUResource mResource;
    KYCompositePlacement mPlacement;
    std::string mGroupId;
    double mStart = 0.0;
    double mOffset = 0.0;
    double mDur = 0.0;
    bool mEnabled = true;
    bool mParentEnabled = false;
    bool mDirty = true;
    // Read while its file was away: the resource names the file only.
    bool mKeptAwayFile = false;
    bool mAwaitingFile = false;
    // When the awaited file was last found unusable.
    KYVideoEngine::Core::MediaFailure mAwaitedFailure;
};

}  // namespace KYEdit
