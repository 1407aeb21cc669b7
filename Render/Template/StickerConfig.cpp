/*
 * Copies the keys of a sticker's JSON object into its settings in document order, so absent and
 * unknown keys leave the current values alone and a repeated key is applied again.
 */
#include "Render/Template/StickerConfig.h"

#include <rapidjson/document.h>

#include <cfloat>
#include <cmath>

#include "Render/Core/JsonReader.h"

namespace KYVideoEngine::Core {
namespace {

// RapidJSON's IsDouble holds for 50.0 but not for 50, which is how integers are turned away. The
// FLT_MAX bound keeps the later narrowing to float in range.
bool isFractionalFloat(const rapidjson::Value& value) {
    return value.IsDouble() && std::fabs(value.GetDouble()) <= FLT_MAX;
}

}  // namespace

void StickerConfig::read(const rapidjson::Value& sticker) {
    if (!sticker.IsObject()) return;
    for (const auto& member : sticker.GetObject()) {
        const auto& name = member.name;
        const auto& value = member.value;
        if (jsonNameIs(name, "absolute")) {
            readJsonBool(value, mAbsolute);
        } else if (jsonNameIs(name, "anchor")) {
            readJsonInt(value, mAnchor);
        } else if (jsonNameIs(name, "position")) {
            if (value.IsArray() && value.Size() == 2 && isFractionalFloat(value[0]) &&
                isFractionalFloat(value[1])) {
                mPosition.set(static_cast<float>(value[0].GetDouble()),
                              static_cast<float>(value[1].GetDouble()));
            }
        } else if (jsonNameIs(name, "start_time")) {
            readJsonInt(value, mStartTime);
        } else if (jsonNameIs(name, "end_time")) {
            readJsonInt(value, mEndTime);
        } else if (jsonNameIs(name, "loop_num")) {
            readJsonInt(value, mLoopNum);
            // The budget starts out equal to the loop count. The whole-loop clock compares the
            // pass number with it, and restartSticker sets it back from mLoopNum.
            readJsonInt(value, mLoopBudget);
        } else if (jsonNameIs(name, "loop")) {
            readJsonBool(value, mLoop);
        } else if (jsonNameIs(name, "interval")) {
            readJsonInt(value, mInterval);
        } else if (jsonNameIs(name, "loop_type")) {
            readJsonInt(value, mLoopType);
        }
    }
}

}  // namespace KYVideoEngine::Core
