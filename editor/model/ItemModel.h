#pragma once

#include <string>

#include <QObject>
#include <QString>

namespace KYZUVideoEngine::Cutbench {

// The model of one timeline clip: its kind (a TrackContentType), its
// resource path and its times in seconds, through which the timeline, the
// setting pages and the canvas turn edits into engine calls. Frames are
// project frames at ProjectModel::fps; frames from seconds truncate toward
// zero (a source duration of -1 s, "unlimited", is -25 frames at 25 fps).
// The clip item of the timeline owns the model. GUI thread only.
class ItemModel : public QObject {
public:
    ItemModel(const QString& path, int kind);
    // Kind, switch, path, times and limits; the engine side is the kind's.
    ItemModel(const ItemModel& other);
    ItemModel& operator=(const ItemModel&) = delete;
    ~ItemModel() override;

    // The frame operations divide by the frame rate and call the seconds
    // operation virtually, so a kind's override of it runs.
    virtual void setStartTime(double seconds) = 0;
    virtual void setDurationFrames(int frames) = 0;
    virtual void setDuration(double seconds) = 0;
    virtual void trimStartFrames(int frames) = 0;
    // Moves the left edge to the time and keeps the right edge.
    virtual void trimStartTo(double seconds) = 0;
    virtual void setSourceOffsetFrames(int frames) = 0;
    virtual void setSourceOffset(double seconds) = 0;
    virtual void setStartFrame(int frames) = 0;
    virtual void setEnabled(bool on) = 0;

    int type() const { return mKind; }
    bool isEnabled() const { return mEnabled; }
    QString path() const { return mPath; }
    double startTime() const { return mStart; }
    double duration() const { return mDuration; }
    double endTime() const { return mStart + mDuration; }
    double sourceOffset() const { return mSourceOffset; }
    // Not above 0: the material is unlimited.
    double sourceDuration() const { return mSourceDuration; }
    // Trimming may not make the clip longer than its source.
    bool isDurationLimited() const { return mDurationLimited; }
    int startFrame() const;
    int durationFrames() const;
    int endFrame() const;
    int sourceOffsetFrames() const;
    int sourceDurationFrames() const;
    // The timeline's length of the dropped item; nothing reaches the engine.
    void setSourceDurationFrames(int frames);

    // Project frames and seconds at the project's rate. A time the engine
    // settled on (a whole frame, as seconds) gives that frame back.
    static double secondsOf(int frames);
    static int framesOf(double seconds);
    // An engine value of 0 to 1 (or its own scale) shown in whole percent,
    // truncated; a value the engine stored from a percentage shows it again
    // (0.53f times 100 comes out a hair below 53).
    static int percentOf(double value);
    // A path as the engine takes it: UTF-8, whatever the system's code page.
    static std::string enginePath(const QString& path);

protected:
    int mKind = 0;
    bool mEnabled = true;
    QString mPath;
    double mStart = 0.0;
    double mDuration = 0.0;
    double mSourceOffset = 0.0;
    double mSourceDuration = -1.0;
    bool mDurationLimited = false;
};

}  // namespace KYZUVideoEngine::Cutbench
