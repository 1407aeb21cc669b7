#include "Render/Core/TimeRemapper.h"

#include <rapidjson/document.h>

#include <cmath>
#include <utility>

#include "Render/Core/TimeFunctions.h"
#include "Render/log/corelog.h"

namespace KYVideoEngine::Core {

TimeRemapper::TimeRemapper(double frameRate) : mFrameRate(frameRate) {}

TimeRemapper::~TimeRemapper() = default;

void TimeRemapper::reset() {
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

void TimeRemapper::load(const rapidjson::Value& value, RenderLayer* /*layer*/) {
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
    // Every frame of the data is kept, whatever the layer's visible range.
    takeTable(dataStart, std::move(data));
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

void TimeRemapper::setEndTime(double seconds) {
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
