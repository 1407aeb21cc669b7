#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace KYVideoEngine::Audio {

// Audio material made of several files played in a row.
struct AudioSequenceData {
    // One file and the seconds of timeline it occupies.
    struct AudioData {
        double mDuration = 0.0;
        std::string mPath;
    };

    int64_t mSampleRate = 0;
    int32_t mNumChannels = 0;
    std::vector<AudioData> mItems;

    // Makes sure the sample rate and channel count are known.
    bool resolveFormat();
    double totalDuration() const;
};

}  // namespace KYVideoEngine::Audio
