#pragma once

#include <rapidjson/fwd.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "Render/Core/SpeedCurve.h"

namespace KYVideoEngine::Core {

// Maps a layer's local time to the time at which its source is sampled, both
// in seconds: a per-frame table of source times (given, or built from a speed
// curve), a frozen time, or a lower or upper limit. Works at one frame rate,
// that of the layer's composition.
//
// A speed curve (a Path, seen here as a SpeedCurve) has an x axis that spans
// the clip and a y that is the speed factor (1 = normal speed). Speeds at or
// below kMinimumSpeed count as kMinimumSpeed, so a curve that touches 0 slows
// the clip down instead of dividing by zero.
class TimeRemapper {
public:
    static constexpr int32_t kModeNone = 0;
    static constexpr int32_t kModeSpeedCurve = 1;
    static constexpr int32_t kModeFrameTable = 2;
    static constexpr int32_t kModeFreeze = 3;
    static constexpr int32_t kModeNotEarlier = 4;
    static constexpr int32_t kModeNotLater = 5;

    // No table grows past this many entries (24 hours at 120 frames per
    // second, about 83 MB of source times): setEndTime cuts there, and a speed
    // curve that would need more is refused.
    static constexpr int64_t kMaxTableEntries = 24LL * 3600 * 120;
    static constexpr double kMinimumSpeed = 1e-3;
    // Samples per segment of the y-at-x queries on a speed curve.
    static constexpr int kCurveSamples = 200;
    // Positions at least at which a clip's mean speed is read off its curve,
    // and at most in each frame of a media track's table.
    static constexpr int64_t kMeanSpeedSamples = 1000;
    static constexpr int64_t kFrameSamples = 8;

    // What load needs of the layer whose table it reads: the composition
    // frames where the layer is visible (in and out, clamped to the
    // composition), whether it plays backwards, and its local frame at a
    // composition frame. The layer fills it in; the remapper knows no layer.
    struct LayerWindow {
        int64_t inFrame = 0;
        int64_t outFrame = 0;
        bool reversed = false;
        std::function<int64_t(int64_t compFrame)> localFrame;
    };

    // How long a clip lasts under a speed curve. kMeanSpeed: its material at
    // the curve's mean speed, in whole frames, the curve's x axis spanning
    // the clip's time after the speed change. kMaterialFrames, the rule of
    // projects stored before that one: the sum, over the material's frames,
    // of each frame's time at the speed sampled there (the x axis spanning
    // the material), in no whole number of frames.
    enum class CurveLength { kMeanSpeed, kMaterialFrames };

    explicit TimeRemapper(double frameRate);
    // Copies are deep: the curve is cloned.
    TimeRemapper(const TimeRemapper& other);
    TimeRemapper& operator=(const TimeRemapper& other);
    virtual ~TimeRemapper();

    // Back to mode 0 with nothing stored; the frame rate stays.
    void reset();

    int32_t mode() const { return mMode; }
    double frameRate() const { return mFrameRate; }
    // End of the table's time span, in seconds.
    double duration() const { return mDuration; }
    // Local frame at which the table's first entry applies.
    int64_t startFrame() const { return mStartFrame; }
    // Source time in seconds for each frame from the start frame on.
    const std::vector<double>& table() const { return mTable; }
    // The frozen time or the limit, in seconds.
    double limitTime() const { return mLimitTime; }
    // The private copy of the speed curve (mode 1), or null.
    const SpeedCurve* curve() const { return mCurve.get(); }

    void setFrameTable(const std::vector<double>& table, int64_t startFrame);
    // A frame table from {"index": first frame, "value": [seconds, ...]};
    // an "index" that is not an integer counts as 0 and elements of "value"
    // that are not numbers are skipped. With a layer window only the data of
    // the window's frames is kept.
    void load(const rapidjson::Value& value, const LayerWindow* layer);
    void setFreezeTime(double seconds);
    void setMinimumTime(double seconds);
    void setMaximumTime(double seconds);

    // Mode 1: one source time per frame of the clip played at the curve's
    // speeds. A curve without segments changes nothing; one whose duration
    // after the speed change has no finite value, or needs more than
    // kMaxTableEntries frames, leaves mode 0 and a log line.
    void setSpeedCurve(const SpeedCurve& curve, double clipDuration);
    // The same for a media track: speeds above 1 are scaled by range
    // (1 + (v - 1) * range), the source times are stretched over the clip
    // duration, shifted by offset, and held to the source duration.
    // The table has one entry for each frame of the clip's length by rule.
    void setSpeedCurveWithRange(const SpeedCurve& curve, double range, double clipDuration, double offset,
                                double sourceDuration, CurveLength rule = CurveLength::kMeanSpeed);

    // Duration in seconds of a clip after the curve's speed change, the
    // curve's x axis spanning that duration and its y the speed there: the
    // material's length at the curve's mean speed, in whole frames; not a
    // number when the clip has more than kMaxTableEntries frames.
    static double speedCurveDuration(SpeedCurve& curve, double clipDuration, double frameRate);
    static double speedCurveDurationWithRange(SpeedCurve& curve, double range, double clipDuration,
                                              double frameRate, CurveLength rule = CurveLength::kMeanSpeed);
    // The curve's y at count evenly spaced x positions across its bounds; fewer
    // values when the positions pass the end of the last segment.
    static std::vector<float> sampleSpeedCurve(SpeedCurve& curve, int64_t count);

    // Mode 1: rebuilds the table from the stored curve and clip duration (the
    // argument is not used).
    // Mode 2: fits a frame table to end at the frame of the time (rounded up): a
    // longer table repeats its last entry, and a time at or before the start
    // frame leaves only the first entry, at frame 0.
    void setEndTime(double seconds);

    double map(double localTime) const;
    int64_t mapToFrame(double localTime) const;

private:
    double mapTable(double localTime) const;
    void setLimit(int32_t mode, double seconds);
    void takeTable(int64_t startFrame, std::vector<double> table);
    // Keeps the data of the frames where the layer is visible, starting at
    // the layer-local frame of the first kept one (reversed for a layer that
    // plays backwards).
    void takeCroppedTable(const LayerWindow& layer, int64_t dataStart, const std::vector<double>& data);
    // Starts mode 1 with a copy of the curve and returns the frame count of the
    // duration after the speed change; -1 (mode 0 again) when it is unusable.
    int64_t beginSpeedCurve(const SpeedCurve& curve, double clipDuration, double newDuration);

    int32_t mMode = kModeNone;
    double mLimitTime = 0.0;
    std::unique_ptr<SpeedCurve> mCurve;
    double mFrameRate;
    double mDuration = 0.0;
    int64_t mStartFrame = 0;
    std::vector<double> mTable;
};

}  // namespace KYVideoEngine::Core
