#pragma once

#include <cstdint>
#include <string>

namespace KYVideoEngine::Core {

// One audio track that a host adds to a template; the render root turns it
// into an audio-engine track with in point start and out point
// start + duration (0 duration: to the end of the file). A plain value.
struct TemplateAudioTrack {
    std::string mId;
    std::string mPath;
    // Seconds on the template's timeline.
    float mStart = 0.0f;
    // Seconds; 0 plays to the end of the file.
    float mDuration = 0.0f;
    float mClipStart = 0.0f;
    float mClipEnd = 0.0f;
    int32_t mLoop = 0;
    float mVolume = 1.0f;
    float mFadeIn = 0.0f;
    float mFadeOut = 0.0f;
};

}  // namespace KYVideoEngine::Core
