#pragma once

#include <cstdint>

#include "Render/Audio/AudioReader.h"

namespace KYVideoEngine::Audio {

// Decodes one audio file with FFmpeg to planar float samples, at most two
// channels.
class AudioFFmpegReader : public AudioReader {
public:
    explicit AudioFFmpegReader(const char* path);
    ~AudioFFmpegReader() override;

    // Whether the file opened.
    bool isValid() const override;
    bool readInto(int** destChannels, int destCount, int destOffset, int64_t fileStart,
                  int numSamples) override;
};

}  // namespace KYVideoEngine::Audio
