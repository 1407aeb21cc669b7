#pragma once

#include <cstdint>
#include <string>

namespace KYVideoEngine::Core {

// The format and duration of an audio file, read once through a temporary
// audio reader.
class AudioFileInfo {
public:
    // Logs "invalid music file %s" at warning level when the file cannot be read.
    explicit AudioFileInfo(const std::string& path);

    bool valid() const { return mValid; }
    int64_t durationMs() const { return mDurationMs; }
    float durationSeconds() const { return static_cast<float>(mDurationMs) / 1000.0f; }
    uint32_t sampleRate() const { return mSampleRate; }
    uint32_t bytesPerSample() const { return mBytesPerSample; }
    uint64_t frameSize() const { return mFrameSize; }
    uint32_t channels() const { return mChannels; }
    uint32_t bitRate() const { return mBitRate; }
    const std::string& path() const { return mPath; }

private:
    uint32_t mSampleRate = 0;
    uint32_t mBytesPerSample = 0;
    uint64_t mFrameSize = 0;
    uint32_t mChannels = 0;
    uint32_t mBitRate = 0;
    int64_t mDurationMs = 0;
    std::string mPath;
    bool mValid = false;
};

}  // namespace KYVideoEngine::Core
