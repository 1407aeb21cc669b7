/*
 * Copies the known members of the "camera" object into the fields and passes over the rest. Absent
 * members keep their current values, so a fresh config without "filling" keeps 2.
 */
#include "Render/Template/CameraConfig.h"

#include <rapidjson/document.h>

#include "Render/Core/JsonReader.h"

namespace KYVideoEngine::Core {
void CameraConfig::read(const rapidjson::Value& camera, const std::string& namePrefix) {
    if (!camera.IsObject()) return;
    for (const auto& member : camera.GetObject()) {
        const auto& name = member.name;
        const auto& value = member.value;
        if (jsonNameIs(name, "filling")) {
            readJsonInt(value, mFilling);
        } else if (jsonNameIs(name, "loop_type")) {
            readJsonInt(value, mLoopType);
        } else if (jsonNameIs(name, "start_time")) {
            readJsonInt(value, mStartTime);
        } else if (jsonNameIs(name, "end_time")) {
            readJsonInt(value, mEndTime);
        } else if (jsonNameIs(name, "loop_num")) {
            readJsonInt(value, mLoopNum);
        } else if (jsonNameIs(name, "loop")) {
            readJsonBool(value, mLoop);
        } else if (jsonNameIs(name, "interval")) {
            readJsonInt(value, mInterval);
        } else if (jsonNameIs(name, "camera_Key")) {
            // With prefix "a_" and key "cam" this stores "a_cam", the form
            // CameraTemplateManager::loadTemplate compares with the layers' source keys. A value
            // that is no string adds no prefix either, leaving the field as it was.
            if (value.IsString())
                mCameraKey = namePrefix + std::string(value.GetString(), value.GetStringLength());
        }
    }
}

}  // namespace KYVideoEngine::Core
