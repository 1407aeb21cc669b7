#pragma once

#include <rapidjson/document.h>

#include <cstddef>
#include <cstdint>
#include <map>

namespace KYVideoEngine::Core {

// A switch that changes at chosen frames (a mosaic's shape or a glitch's
// type): an ordered map from a frame to an integer. The value in force at a
// frame is that of the greatest frame not above it; before the first frame,
// the first frame's value.
class StepTrack {
public:
    // A frame already present keeps its earlier value.
    void insert(int32_t frame, int32_t value) { mSteps.emplace(frame, value); }
    void clear() { mSteps.clear(); }
    bool empty() const { return mSteps.empty(); }
    size_t size() const { return mSteps.size(); }

    // The value in force at the frame; false (value untouched) when empty.
    bool lookup(int64_t frame, int32_t& value) const;

    // Replaces the steps with those of a data member {"value": [{"index":
    // frame, "value": value}, ...]}; elements whose "index" or "value" is no
    // 32-bit integer are passed over. The value of the first element that
    // was read goes to first. False, the track left as it was, when the
    // member has another form.
    bool read(const rapidjson::Value& member, int32_t& first);

private:
    std::map<int32_t, int32_t> mSteps;
};

}  // namespace KYVideoEngine::Core
