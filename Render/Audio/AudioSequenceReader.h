#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "Render/Audio/AudioReader.h"
#include "Render/Audio/AudioSequenceData.h"

namespace KYVideoEngine::Audio {

class AudioFFmpegReader;

// Several files played one after another, each for the seconds its item
// gives it, at the sequence's rate and channel count. One file is open at a
// time; a read that crosses from one file's stretch into the next is served
// by both files in turn.
class AudioSequenceReader : public AudioReader {
public:
    explicit AudioSequenceReader(const AudioSequenceData& data);
    ~AudioSequenceReader() override;

    // Whether the items last longer than 0 s.
    bool isValid() const override { return mTotalSeconds > 0.0; }
    bool readInto(int** destChannels, int destCount, int destOffset, int64_t fileStart,
                  int numSamples) override;

    double totalSeconds() const { return mTotalSeconds; }
    // The first sample of each file's stretch, and the file.
    const std::map<int64_t, std::string>& segments() const { return mSegments; }

private:
    // The segment holding sample: its key; the first segment for samples
    // before it, the last one for samples after the end.
    std::map<int64_t, std::string>::const_iterator segmentAt(int64_t sample) const;
    bool readSegment(const std::string& path, int** destChannels, int destCount, int destOffset,
                     int64_t localStart, int numSamples);

    double mTotalSeconds = 0.0;
    std::unique_ptr<AudioFFmpegReader> mCurrentReader;
    std::string mCurrentPath;
    std::map<int64_t, std::string> mSegments;
};

}  // namespace KYVideoEngine::Audio
