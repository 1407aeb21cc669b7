#pragma once

#include <rapidjson/fwd.h>

#include <cstdint>
#include <vector>

namespace KYVideoEngine::Core {

class RenderLayer;

// Maps a layer's local time to the time at which its source is sampled, both
// in seconds: a per-frame table of source times, a frozen time, or a lower or
// upper limit. Works at one frame rate, that of the layer's composition.
class TimeRemapper {
public:
    static constexpr int32_t kModeNone = 0;
    static constexpr int32_t kModeSpeedCurve = 1;
    static constexpr int32_t kModeFrameTable = 2;
    static constexpr int32_t kModeFreeze = 3;
    static constexpr int32_t kModeNotEarlier = 4;
    static constexpr int32_t kModeNotLater = 5;

    // setEndTime never grows a table past this many entries (24 hours at
    // 120 frames per second, about 83 MB of source times).
    static constexpr int64_t kMaxTableEntries = 24LL * 3600 * 120;

    explicit TimeRemapper(double frameRate);
    TimeRemapper(const TimeRemapper& other) = default;
    TimeRemapper& operator=(const TimeRemapper& other) = default;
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

    void setFrameTable(const std::vector<double>& table, int64_t startFrame);
    // A frame table from {"index": first frame, "value": [seconds, ...]};
    // an "index" that is not an integer counts as 0 and elements of "value"
    // that are not numbers are skipped.
    void load(const rapidjson::Value& value, RenderLayer* layer);
    void setFreezeTime(double seconds);
    void setMinimumTime(double seconds);
    void setMaximumTime(double seconds);

    // Fits a frame table to end at the frame of the time (rounded up): a
    // longer table repeats its last entry, and a time at or before the start
    // frame leaves only the first entry, at frame 0.
    void setEndTime(double seconds);

    double map(double localTime) const;
    int64_t mapToFrame(double localTime) const;

private:
    double mapTable(double localTime) const;
    void setLimit(int32_t mode, double seconds);
    void takeTable(int64_t startFrame, std::vector<double> table);

    int32_t mMode = kModeNone;
    double mLimitTime = 0.0;
    double mFrameRate;
    double mDuration = 0.0;
    int64_t mStartFrame = 0;
    std::vector<double> mTable;
};

}  // namespace KYVideoEngine::Core
