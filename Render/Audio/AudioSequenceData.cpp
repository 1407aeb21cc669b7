/*
 * Adds up the item durations and fills in a missing sample rate or channel count from the first
 * file.
 */
#include "Render/Audio/AudioSequenceData.h"

#include "Render/Audio/AudioFFmpegReader.h"

namespace KYVideoEngine::Audio {

double AudioSequenceData::totalDuration() const {
    double total = 0.0;
    for (const AudioData& item : mItems) total += item.mDuration;
    return total;
}

bool AudioSequenceData::resolveFormat() {
    // An empty list also ends here, even when the format is already set.
    if (totalDuration() == 0.0) return false;
    if (mSampleRate >= 1 && mNumChannels >= 1 && !mItems.empty()) return true;
    if (mItems.empty()) return false;
    AudioFFmpegReader reader(mItems.front().mPath.c_str());
    if (!reader.isValid()) return false;
    // The cast drops any fraction of the rate.
    mSampleRate = static_cast<int64_t>(reader.sampleRate());
    mNumChannels = static_cast<int32_t>(reader.numChannels());
    return true;
}

}  // namespace KYVideoEngine::Audio
