#pragma once

#include <cstdint>
#include <memory>

#include "Render/Audio/AudioReader.h"

namespace KYVideoEngine::Audio {

class InputStream;
class OutputStream;

// What a waveform view asks of a thumbnail. Not deleted through this base.
class AudioThumbnailBase {
public:
    AudioThumbnailBase(const AudioThumbnailBase&) = delete;
    AudioThumbnailBase& operator=(const AudioThumbnailBase&) = delete;

    virtual void reset() = 0;
    // The reader passes to the thumbnail; hash names its material in the
    // cache.
    virtual void attachReader(std::unique_ptr<AudioReader> reader, int64_t hash) = 0;
    virtual bool readFrom(InputStream& input) = 0;
    virtual void writeTo(OutputStream& output) = 0;
    virtual int channelCount() const = 0;
    virtual double lengthSeconds() const = 0;
    virtual bool isComplete() const = 0;
    virtual int64_t finishedSamples() const = 0;
    virtual float peakLevel() = 0;
    virtual void levelRange(double startSeconds, double endSeconds, int channel, float& low, float& high) = 0;
    virtual int64_t sourceHash() const = 0;

protected:
    AudioThumbnailBase() = default;
    ~AudioThumbnailBase() = default;
};

}  // namespace KYVideoEngine::Audio
