#include "Render/Core/TimeRemapper.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

#include "Render/Core/TimeFunctions.h"
#include "Render/log/corelog.h"

namespace KYVideoEngine::Core {
namespace {

// Points per curved segment when a speed curve is walked as a polyline.
constexpr int kCurveSteps = 50;

double effectiveSpeed(double v) {
    return v > TimeRemapper::kMinimumSpeed ? v : TimeRemapper::kMinimumSpeed;
}

double scaledSpeed(double v, double range) {
    return v > 1.0 ? 1.0 + (v - 1.0) * range : v;
}

// The mean speed of the k-th run of perFrame samples (a frame's); positions
// past the curve's end (none for a curve drawn left to right) keep the last
// speed.
double frameSpeed(const std::vector<float>& samples, int64_t k, int64_t perFrame, double range) {
    if (samples.empty()) return 1.0;
    double sum = 0.0;
    for (int64_t i = k * perFrame; i < (k + 1) * perFrame; ++i) {
        const size_t at = std::min(static_cast<size_t>(i), samples.size() - 1);
        sum += effectiveSpeed(scaledSpeed(samples[at], range));
    }
    return sum / static_cast<double>(perFrame);
}

// The duration of a clip whose material plays at the mean speed, in whole
// frames (one at least): what a table of one source time a frame plays.
double wholeFrames(double material, double meanSpeed, double rate) {
    if (!(material > 0.0)) return 0.0;
    const double frames = std::max(1.0, std::round(material * rate / meanSpeed));
    return frames / rate;
}

// The number of table frames for a duration after the speed change, or -1
// when the duration is not finite or the table would be too long.
int64_t speedCurveFrames(double duration, double rate) {
    const double frames = std::floor(duration * rate + 0.001);
    if (!std::isfinite(frames) || frames > static_cast<double>(TimeRemapper::kMaxTableEntries)) return -1;
    return frames > 0.0 ? static_cast<int64_t>(frames) : 0;
}

}  // namespace

TimeRemapper::TimeRemapper(double frameRate) : mFrameRate(frameRate) {}

TimeRemapper::TimeRemapper(const TimeRemapper& other)
    : mMode(other.mMode),
      mLimitTime(other.mLimitTime),
      mCurve(other.mCurve ? other.mCurve->clone() : nullptr),
      mFrameRate(other.mFrameRate),
      mDuration(other.mDuration),
      mStartFrame(other.mStartFrame),
      mTable(other.mTable) {}

TimeRemapper& TimeRemapper::operator=(const TimeRemapper& other) {
    if (this == &other) return *this;
    mMode = other.mMode;
    mLimitTime = other.mLimitTime;
    mCurve.reset(other.mCurve ? other.mCurve->clone() : nullptr);
    mFrameRate = other.mFrameRate;
    mDuration = other.mDuration;
    mStartFrame = other.mStartFrame;
    mTable = other.mTable;
    return *this;
}

TimeRemapper::~TimeRemapper() = default;

void TimeRemapper::reset() {
    mCurve.reset();
    mMode = kModeNone;
    mLimitTime = 0.0;
    mDuration = 0.0;
    mStartFrame = 0;
    mTable.clear();
}

void TimeRemapper::takeTable(int64_t startFrame, std::vector<double> table) {
    mMode = kModeFrameTable;
    mStartFrame = startFrame;
    mTable = std::move(table);
    mDuration = (static_cast<double>(mTable.size()) + static_cast<double>(mStartFrame)) / mFrameRate;
}

void TimeRemapper::setFrameTable(const std::vector<double>& table, int64_t startFrame) {
    reset();
    takeTable(startFrame, table);
}

void TimeRemapper::takeCroppedTable(const LayerWindow& layer, int64_t dataStart,
                                    const std::vector<double>& data) {
    int64_t in = layer.inFrame;
    int64_t out = layer.outFrame;
    if (out < in) std::swap(in, out);
    const int64_t count = static_cast<int64_t>(data.size());
    const int64_t lo = std::max(dataStart, in);
    // The last data frame, without overflowing for a start near the top.
    const int64_t dataEnd = dataStart > INT64_MAX - (count - 1) ? INT64_MAX : dataStart + (count - 1);
    const int64_t hi = std::min(dataEnd, out);
    if (hi < lo) {
        takeTable(0, {});
        return;
    }
    const auto& localFrame = layer.localFrame;
    auto value = [&](int64_t compFrame) { return data[static_cast<size_t>(compFrame - dataStart)]; };
    std::vector<double> table;
    table.reserve(static_cast<size_t>(hi - lo + 1));
    if (layer.reversed) {
        for (int64_t f = hi; f >= lo; --f) table.push_back(value(f));
        takeTable(localFrame(hi), std::move(table));
    } else {
        for (int64_t f = lo; f <= hi; ++f) table.push_back(value(f));
        takeTable(localFrame(lo), std::move(table));
    }
}

void TimeRemapper::load(const rapidjson::Value& value, const LayerWindow* layer) {
    reset();
    int64_t dataStart = 0;
    std::vector<double> data;
    if (!value.IsObject()) {
        logWarn("TimeRemapper::load: remap data is not an object, the table stays empty");
    } else {
        const auto index = value.FindMember("index");
        if (index != value.MemberEnd() && index->value.IsInt64()) dataStart = index->value.GetInt64();
        const auto values = value.FindMember("value");
        if (values != value.MemberEnd() && values->value.IsArray()) {
            const auto& array = values->value;
            data.reserve(array.Size());
            size_t skipped = 0;
            for (const auto& element : array.GetArray()) {
                if (element.IsNumber()) {
                    data.push_back(element.GetDouble());
                } else {
                    ++skipped;
                }
            }
            if (skipped > 0)
                logWarn("TimeRemapper::load: skipped %zu remap values that are not numbers", skipped);
        }
    }
    if (layer && layer->localFrame && !data.empty()) {
        takeCroppedTable(*layer, dataStart, data);
    } else {
        takeTable(dataStart, std::move(data));
    }
}

void TimeRemapper::setLimit(int32_t mode, double seconds) {
    reset();
    mMode = mode;
    mLimitTime = seconds;
}

void TimeRemapper::setFreezeTime(double seconds) {
    setLimit(kModeFreeze, seconds);
}

void TimeRemapper::setMinimumTime(double seconds) {
    setLimit(kModeNotEarlier, seconds);
}

void TimeRemapper::setMaximumTime(double seconds) {
    setLimit(kModeNotLater, seconds);
}

int64_t TimeRemapper::beginSpeedCurve(const SpeedCurve& curve, double clipDuration, double newDuration) {
    const int64_t frames = speedCurveFrames(newDuration, mFrameRate);
    if (frames < 0) {
        logWarn(
            "TimeRemapper: the speed curve gives a duration of %g s at %g frames per second, "
            "which no frame table can hold; the time stays unchanged",
            newDuration, mFrameRate);
        reset();
        return -1;
    }
    mMode = kModeSpeedCurve;
    mDuration = clipDuration;
    mCurve.reset(curve.clone());
    mTable.reserve(static_cast<size_t>(frames));
    return frames;
}

void TimeRemapper::setSpeedCurve(const SpeedCurve& curve, double clipDuration) {
    if (curve.segmentCount() < 1) return;
    reset();
    std::unique_ptr<SpeedCurve> own(curve.clone());
    const double newDuration = speedCurveDuration(*own, clipDuration, mFrameRate);
    const int64_t n = beginSpeedCurve(*own, clipDuration, newDuration);
    if (n < 0) return;
    const Rect b = mCurve->bounds();
    const double step = b.width() / static_cast<double>(n);
    double speed = 1.0;
    double source = 0.0;
    for (int64_t k = 0; k < n; ++k) {
        mTable.push_back(source);
        float y = 0.0f;
        if (mCurve->yAtX(static_cast<float>(b.x() + static_cast<double>(k) * step), &y, kCurveSamples))
            speed = y;
        source += effectiveSpeed(speed) / mFrameRate;
    }
}

void TimeRemapper::setSpeedCurveWithRange(const SpeedCurve& curve, double range, double clipDuration,
                                          double offset, double sourceDuration, CurveLength rule) {
    if (curve.segmentCount() < 1) return;
    reset();
    std::unique_ptr<SpeedCurve> own(curve.clone());
    const double newDuration = speedCurveDurationWithRange(*own, range, clipDuration, mFrameRate, rule);
    const int64_t n = beginSpeedCurve(*own, clipDuration, newDuration);
    if (n < 0) return;
    const double startFrame = std::floor((offset * newDuration / clipDuration) * mFrameRate + 0.001);
    mStartFrame =
        std::isfinite(startFrame) && std::abs(startFrame) < 9e18 ? static_cast<int64_t>(startFrame) : 0;
    // Each frame plays the curve's mean speed over its own time, read at a
    // few points, so that a steep part of a short clip keeps its place.
    const int64_t perFrame =
        std::clamp<int64_t>(kMaxTableEntries / std::max<int64_t>(n, 1), 1, kFrameSamples);
    const std::vector<float> samples = sampleSpeedCurve(*mCurve, n * perFrame);
    double source = 0.0;
    for (int64_t k = 0; k < n; ++k) {
        mTable.push_back(source);
        source += frameSpeed(samples, k, perFrame, range) / mFrameRate;
    }
    const double total = source;
    for (double& entry : mTable) {
        const double stretched = entry * clipDuration / total + offset;
        entry = stretched < sourceDuration ? stretched : sourceDuration;
    }
}

// The curve's x axis spans the clip's time after the speed change and its y
// is the speed there, so the clip lasts as long as its material takes at the
// curve's mean speed; the table plays it in whole frames.
double TimeRemapper::speedCurveDuration(SpeedCurve& curve, double clipDuration, double frameRate) {
    const double m = clipDuration * frameRate;
    if (!(m <= static_cast<double>(kMaxTableEntries))) return std::nan("");
    const Rect b = curve.bounds();
    const double count = std::max(std::floor(m), static_cast<double>(kMeanSpeedSamples));
    const double step = b.width() / count;
    double speed = 1.0;
    double sum = 0.0;
    for (int64_t i = 0; static_cast<double>(i) < count; ++i) {
        float y = 0.0f;
        if (curve.yAtX(static_cast<float>(b.x() + static_cast<double>(i) * step), &y, kCurveSamples))
            speed = y;
        sum += effectiveSpeed(speed);
    }
    return wholeFrames(clipDuration, sum / count, frameRate);
}

double TimeRemapper::speedCurveDurationWithRange(SpeedCurve& curve, double range, double clipDuration,
                                                 double frameRate, CurveLength rule) {
    const double n = std::ceil(clipDuration * frameRate - 0.001);
    if (!(n <= static_cast<double>(kMaxTableEntries))) return std::nan("");
    if (!(n > 0.0)) return 0.0;
    if (rule == CurveLength::kMaterialFrames) {
        double sum = 0.0;
        for (float v : sampleSpeedCurve(curve, static_cast<int64_t>(n)))
            sum += (1.0 / frameRate) / effectiveSpeed(scaledSpeed(v, range));
        return sum;
    }
    const auto count = static_cast<int64_t>(std::max(n, static_cast<double>(kMeanSpeedSamples)));
    return wholeFrames(clipDuration, frameSpeed(sampleSpeedCurve(curve, count), 0, count, range), frameRate);
}

std::vector<float> TimeRemapper::sampleSpeedCurve(SpeedCurve& curve, int64_t count) {
    if (count <= 0) return {};
    if (count > kMaxTableEntries) count = kMaxTableEntries;
    return curve.sampleYAcross(count, kCurveSteps, kCurveSamples);
}

void TimeRemapper::setEndTime(double seconds) {
    if (mMode == kModeSpeedCurve) {
        if (!mCurve) return;
        const std::unique_ptr<SpeedCurve> curve(mCurve->clone());
        setSpeedCurve(*curve, mDuration);
        return;
    }
    if (mMode != kModeFrameTable || mTable.empty()) return;
    const int64_t endFrame = secondsToFrame(seconds, mFrameRate, true);
    if (mStartFrame >= endFrame) {
        mTable.resize(1);
        mStartFrame = 0;
        return;
    }
    // Written so that a start frame far below zero cannot overflow.
    int64_t entries = kMaxTableEntries;
    if (mStartFrame > endFrame - kMaxTableEntries) {
        entries = endFrame - mStartFrame;
    } else {
        logWarn("TimeRemapper::setEndTime: %.3f s would need more than %lld frames, the table is cut",
                seconds, static_cast<long long>(kMaxTableEntries));
    }
    mTable.resize(static_cast<size_t>(entries), mTable.back());
}

double TimeRemapper::mapTable(double t) const {
    const double rate = mFrameRate;
    const double start = static_cast<double>(mStartFrame) / rate;
    const double end = start + static_cast<double>(mTable.size()) / rate;
    if (timeLessOrEqual(t, start)) return mTable.front();
    if (timeLess(t, end)) {
        const double frame = std::floor(t * rate + 0.001);
        const double fraction = (t - frame / rate) * rate;
        const double index = frame - static_cast<double>(mStartFrame);
        if (index < 0) return mTable.front();
        if (index < static_cast<double>(mTable.size()) - 1) {
            const auto i = static_cast<size_t>(index);
            return mTable[i] * (1 - fraction) + mTable[i + 1] * fraction;
        }
    }
    return mTable.back();
}

double TimeRemapper::map(double t) const {
    switch (mMode) {
        case kModeFreeze:
            return mLimitTime;
        case kModeNotEarlier:
            return timeLess(t, mLimitTime) ? mLimitTime : t;
        case kModeNotLater:
            return timeGreater(t, mLimitTime) ? mLimitTime : t;
        case kModeSpeedCurve:
        case kModeFrameTable:
            return mTable.empty() ? t : mapTable(t);
        default:
            return t;
    }
}

int64_t TimeRemapper::mapToFrame(double t) const {
    return secondsToFrame(map(t), mFrameRate);
}

}  // namespace KYVideoEngine::Core
