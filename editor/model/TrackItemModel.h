#pragma once

#include <map>
#include <string>
#include <vector>

#include <QPointF>
#include <QSize>
#include <QString>

#include "Render/Edit/KYZUProgressInterpolatorType.h"
#include "editor/model/ItemModel.h"

namespace KYEdit {
class KYZURenderTrack;
class KYZUTrackGroup;
class KYZUVariant;
}  // namespace KYEdit

namespace KYZUVideoEngine::Cutbench {

// The base of the visual clips (media, text, sticker), whose content is an
// engine render track. The model keeps only the ids of its track and of its
// row's group and looks both up at every use, so a clip whose track is gone
// behaves as one without a track: getters give their defaults and setters
// change nothing. The kind's constructor creates the track, the copy
// constructor clones it, the destructor deletes it, each under one engine
// lock; time changes (start, duration, offset) and group changes take one
// lock per operation; transform, opacity and key frames take none (the
// engine guards them). Key-frame properties: 0 opacity, 1 position,
// 2 scale, 3 rotation. GUI thread only.
class TrackItemModel : public ItemModel {
public:
    TrackItemModel(const QString& path, int kind, int startFrame);
    // The ItemModel part and the group id; the engine track is cloned into
    // the same group at the copied start.
    TrackItemModel(const TrackItemModel& other);
    ~TrackItemModel() override;

    void setStartTime(double seconds) override;
    void setDurationFrames(int frames) override;
    void setDuration(double seconds) override;
    void trimStartFrames(int frames) override;
    void trimStartTo(double seconds) override;
    void setSourceOffsetFrames(int frames) override;
    void setSourceOffset(double seconds) override;
    void setStartFrame(int frames) override;
    // Attaches the track to its group at the model's start, or detaches it
    // (it stays in the engine, undrawn).
    void setEnabled(bool on) override;

    // Null without an engine or without a track of that id.
    KYEdit::KYZURenderTrack* track() const;
    KYEdit::KYZUTrackGroup* trackGroup() const;
    QString trackUuid() const;
    std::string groupUuid() const;
    // A new id moves the track into that group at the model's start and
    // applies offset, duration and start again.
    void setGroupUuid(const std::string& id);
    void syncTimesFromTrack();

    float opacity() const;
    float rotation() const;
    QPointF scale() const;
    // The track's content size; (0, 0) without a track.
    QSize size() const;
    QPointF centerOffset() const;
    // The clip's top-left corner on the canvas (the track holds its centre).
    QPointF position() const;
    // Lays the clip where a new clip of its kind lies on the canvas of the
    // moment: its centre on the canvas centre, at its own size, unturned
    // (the media clip fits its picture inside the canvas instead). Not the
    // user's placement: the clip stays unplaced.
    virtual void placeOnCanvas();
    // Whether the user has moved, scaled or turned the clip: through the
    // setters below (the canvas, the edit pages) or with key frames of
    // position, scale or rotation. A copy inherits it.
    bool isPlacedByUser() const;
    // Once a property has key frames these change the key at or after the
    // current frame (adding one at the current frame when none follows).
    // Rotation, scale and position are the user's placement.
    void setOpacity(float opacity);
    void setRotation(float degrees);
    void setScale(QPointF scale);
    void setPosition(QPointF topLeft);
    void setPositionX(float x);
    void setPositionY(float y);
    // More than one position key frame.
    bool hasKeyFrames() const;
    // The first position key at or after the current frame, in milliseconds
    // after the track's source start on the timeline; -1 when none.
    int nextKeyFrameTime() const;
    // Linear keys of the track's current opacity, position (the centre),
    // rotation and scale at the time.
    void writeKeyFrame(int timeMs);
    // Edits of the key frames the timeline marks, timeMs a marker's time
    // (milliseconds after the track's source start on the timeline). A
    // marked time stands for the stored keys that lie at it at the clip's
    // speed now, whatever speed wrote them. Each runs under one engine lock,
    // so no frame draws half of it, and answers whether a key frame changed.
    // A path key frame's curve goes where its interpolation goes.
    //
    // The key frames at timeMs, of every property that has one, ease with
    // the type.
    bool setKeyFrameInterpolation(int timeMs, KYEdit::KYZUProgressInterpolatorType type);
    // Every key frame of a property that has one at timeMs eases as that one.
    bool applyKeyFrameInterpolationToAll(int timeMs);
    // The motion played backwards in time: with first and last the
    // earliest and the latest stored key of any property, the value at key
    // k goes to first + last - k (on the timeline, at one speed, the same
    // mirror about the first and the last key frame time) and every span
    // eases as the reverse of the span it mirrors (KYZUKeyframeReversal: an
    // In curve turns into its family's Out curve, a hold into a jump at the
    // span's start). Answers where each key frame time went (old time to
    // new), or nothing when no property has two key frames (nothing moves,
    // nothing changes).
    std::map<int, int> reverseKeyFrames();
    // Every property's key frame at timeMs goes; the property keeps its
    // other key frames, or the value of the one taken when none is left.
    bool deleteKeyFrame(int timeMs);
    // The property's key frame at timeMs takes the value; false when the
    // property has none there.
    bool setKeyFrameValue(int property, int timeMs, const KYEdit::KYZUVariant& value);
    // The times of the clip's key frames, of any property, ascending: where
    // the timeline marks them.
    std::vector<int> keyFrameTimes() const;
    // A media clip asks the timeline to lay the filter and effect clips
    // that cover it on it again.
    void refreshAppliedEffects();

    // The track's timeline seconds per key-frame key unit: its speed.
    double trackSpeed() const;

protected:
    void setTrackId(const std::string& id) { mTrackId = id; }
    const std::string& trackId() const { return mTrackId; }

private:
    // A key-framed edit of one property with the value as the track takes it.
    template <class Value, class SetStatic>
    void setKeyFramed(int property, const Value& value, SetStatic setStatic);

    std::string mTrackId;
    std::string mGroupId;
    bool mPlacedByUser = false;
};

}  // namespace KYZUVideoEngine::Cutbench
