#pragma once

#include <string>

#include <QString>

#include "editor/model/ItemModel.h"

namespace KYEdit {
class KYZUAudioTrack;
class KYZUTrackGroup;
}  // namespace KYEdit

namespace KYZUVideoEngine::Cutbench {

// The model of an audio clip (kind 2): a sound file on an engine audio
// track, always limited to its file's length, with fades and a volume. As
// the visual clips it keeps only the ids of its track and of its row's
// group. Creating, cloning and deleting the track, group changes and speed
// changes take one engine lock each; the audio track guards its own times,
// fades and volume. GUI thread.
class AudioTrackItemModel : public ItemModel {
public:
    // The track placed at the start frame; no track for a file the engine
    // cannot read.
    AudioTrackItemModel(const QString& path, int startFrame);
    // A clone of the track in the same group at the copied start.
    AudioTrackItemModel(const AudioTrackItemModel& other);
    ~AudioTrackItemModel() override;

    void setStartTime(double seconds) override;
    void setDurationFrames(int frames) override;
    void setDuration(double seconds) override;
    void trimStartFrames(int frames) override;
    // Keeps the right edge; the in-point never wraps and the clip never
    // outgrows its file.
    void trimStartTo(double seconds) override;
    void setSourceOffsetFrames(int frames) override;
    void setSourceOffset(double seconds) override;
    void setStartFrame(int frames) override;
    // Switches the track and takes it into or out of its group.
    void setEnabled(bool on) override;

    KYEdit::KYZUAudioTrack* audioTrack() const;
    KYEdit::KYZUTrackGroup* trackGroup() const;
    QString trackUuid() const;
    std::string groupUuid() const;
    // Puts the track into the group at the clip's start, also for the group
    // it is in.
    void setGroupUuid(const std::string& id);

    void setFadeInDuration(double seconds);
    void setFadeOutDuration(double seconds);
    float fadeInDuration() const;
    float fadeOutDuration() const;
    // Percent; 0 without a track.
    void setVolume(int percent);
    int volume() const;
    void setSpeed(float speed);
    float speed() const;

private:
    std::string mTrackId;
    std::string mGroupId;
};

}  // namespace KYZUVideoEngine::Cutbench
