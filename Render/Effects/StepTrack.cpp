/*
 * Looks up and loads an integer that changes in steps over the frames, relying on the map to keep
 * the steps in frame order.
 */
#include "Render/Effects/StepTrack.h"

#include <iterator>

#include "Render/Core/JsonReader.h"

namespace KYVideoEngine::Core {

bool StepTrack::lookup(int64_t frame, int32_t& value) const {
    if (mSteps.empty()) return false;
    // Handled apart because upper_bound would return begin() here, which has no predecessor.
    if (frame < mSteps.begin()->first) {
        value = mSteps.begin()->second;
        return true;
    }
    // Frames past the int32 range lie past every step.
    const int32_t key = frame > INT32_MAX ? INT32_MAX : static_cast<int32_t>(frame);
    // With steps at 0 and 10, frame 9 finds 10 and steps back to 0, while frame 10 finds the end
    // and steps back to 10.
    auto next = mSteps.upper_bound(key);
    value = std::prev(next)->second;
    return true;
}

bool StepTrack::read(const rapidjson::Value& member, int32_t& first) {
    if (!member.IsObject()) return false;
    const auto values = member.FindMember("value");
    if (values == member.MemberEnd() || !values->value.IsArray()) return false;
    mSteps.clear();
    for (const auto& step : values->value.GetArray()) {
        if (!step.IsObject()) continue;
        const auto index = step.FindMember("index");
        const auto value = step.FindMember("value");
        int32_t frame = 0;
        int32_t number = 0;
        if (index == step.MemberEnd() || value == step.MemberEnd() || !readJsonInt(index->value, frame) ||
            !readJsonInt(value->value, number)) {
            continue;
        }
        // First in the order of the array, whatever its frame; untouched when no element is read.
        if (mSteps.empty()) first = number;
        insert(frame, number);
    }
    return true;
}

}  // namespace KYVideoEngine::Core
