#pragma once

#include <rapidjson/fwd.h>

#include <cstdint>
#include <string>

namespace KYVideoEngine::Core {

// The "camera" object of a camera template: how the camera picture fills
// its slot and how the template loops. A plain value.
struct CameraConfig {
    int32_t mFilling = 2;
    int32_t mLoopType = 1;
    int32_t mStartTime = 0;
    int32_t mEndTime = 0;
    int32_t mLoopNum = 0;
    bool mLoop = false;
    int32_t mInterval = 0;
    // "camera_Key" with the template's name prefix in front, so that it names
    // the template's own (prefixed) source.
    std::string mCameraKey;

    // Reads the keys of the "camera" object over the current values; a value
    // that is no object changes nothing.
    void read(const rapidjson::Value& camera, const std::string& namePrefix);
};

}  // namespace KYVideoEngine::Core
