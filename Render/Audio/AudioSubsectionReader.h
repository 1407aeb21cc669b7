#pragma once

#include <cstdint>

#include "Render/Audio/AudioReader.h"

namespace KYVideoEngine::Audio {

// A stretch of another reader's samples, from startSample for length samples
// (cut to what the source holds), read as if it began at 0. Past its end it
// delivers silence.
class AudioSubsectionReader : public AudioReader {
public:
    AudioSubsectionReader(AudioReader* source, int64_t startSample, int64_t length, bool ownsSource);
    ~AudioSubsectionReader() override;

    bool isValid() const override { return mSource && mSource->isValid(); }
    bool readInto(int** destChannels, int destCount, int destOffset, int64_t fileStart,
                  int numSamples) override;
    void setSubsection(int64_t startSample, int64_t length);

    AudioReader* source() const { return mSource; }
    int64_t startSample() const { return mStartSample; }
    int64_t length() const { return mLength; }

private:
    AudioReader* mSource;
    int64_t mStartSample = 0;
    int64_t mLength = 0;
    bool mOwnsSource;
};

}  // namespace KYVideoEngine::Audio
