#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Render/Audio/AudioFFmpegReader.h"
#include "Render/Audio/AudioReader.h"
#include "Render/Media/MediaFailure.h"

namespace KYVideoEngine::Audio {

// The sound of a file that was read before and cannot be read now (moved
// away, on a drive that went): silence of the length, rate and channels it
// had, until the file changes and opens again, from then on the file's own
// samples. Read by one thread at a time, as every reader.
class AudioAwaitedFileReader : public AudioReader {
public:
    AudioAwaitedFileReader(const std::string& path, double sampleRate, uint32_t channels, double seconds);
    ~AudioAwaitedFileReader() override;

    // A known rate and length.
    bool isValid() const override;
    bool readInto(int** destChannels, int destCount, int destOffset, int64_t fileStart,
                  int numSamples) override;

private:
    // Opens the file once it changed since it last failed.
    void openWhenChanged();

    std::string mPath;
    std::unique_ptr<AudioFFmpegReader> mFile;
    Core::MediaFailure mFailure;
};

}  // namespace KYVideoEngine::Audio
