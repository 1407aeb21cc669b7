#pragma once

#include <cstdint>

namespace KYVideoEngine::Audio {

// The base of every audio reader: material as planar samples addressed by
// sample number.
class AudioReader {
public:
    AudioReader() = default;
    virtual ~AudioReader();
    AudioReader(const AudioReader&) = delete;
    AudioReader& operator=(const AudioReader&) = delete;

    virtual bool isValid() const = 0;
    // numSamples samples per destination channel from destOffset on; null
    // destination channels are skipped.
    virtual bool readInto(int** destChannels, int destCount, int destOffset, int64_t fileStart,
                          int numSamples) = 0;
};

}  // namespace KYVideoEngine::Audio
