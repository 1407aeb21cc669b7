#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Render/Audio/AudioSequenceData.h"
#include "Render/Core/TimeRemapper.h"

namespace KYVideoEngine::Audio {

// One audio track on the project timeline, in seconds: where the material
// lies (start), the audible stretch (in and out point; an out point of 0 or
// less is open-ended), the used part of the file (clip start and end; a
// negative start is the file's beginning, an end of 0 or less its end), gain,
// fades, speed, pitch and looping, and for a track whose speed changes
// along it the material time of each of its moments. A plain value.
struct AudioTrackSettings {
    std::string mId;
    std::string mPath;
    float mStart = 0.0f;
    float mInPoint = 0.0f;
    float mOutPoint = 0.0f;
    float mClipStart = -1.0f;
    float mClipEnd = -1.0f;
    float mVolume = 1.0f;
    float mFadeIn = 0.0f;
    float mFadeOut = 0.0f;
    float mSpeed = 1.0f;
    float mPitch = 1.0f;
    bool mLoop = false;
    float mDuration = 0.0f;
    // The file's rate and channel count as read when the track was made, 0
    // when not known: a file that is not there when the track is added
    // plays silence of its length until it is back.
    double mSampleRate = 0.0;
    uint32_t mChannels = 0;
    bool mEnabled = true;
    AudioSequenceData mSequence;
    // Null for a track at one speed. Otherwise the track plays, at each
    // moment t of the timeline, the material second the map gives for its
    // local time (t - start) x mTimeMapScale, each block at the speed the
    // map has across it (a media clip under a speed curve: the map is the
    // remapper its picture is drawn with). Shared, and never changed.
    std::shared_ptr<const Core::TimeRemapper> mTimeMap;
    float mTimeMapScale = 1.0f;
};

}  // namespace KYVideoEngine::Audio
