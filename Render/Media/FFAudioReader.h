#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Render/Media/FFAudioFrame.h"
#include "Render/Media/FFDeleter.h"

namespace KYVideoEngine::Core {

// Opens one audio file (or the audio stream of a video file), describes its
// format, measures its duration (the sound that decodes, FFSoundLength; raw
// ADTS by its frames) and decodes it frame by frame between a clip start and
// a clip end. Positions count from the stream's first sample; after a seek
// the first frame starts at the position and holds what a straight read
// gives there (from a fresh decoder where the seek reaches the first
// packet). One thread at a time.
class FFAudioReader {
public:
    explicit FFAudioReader(const std::string& path);
    virtual ~FFAudioReader();
    FFAudioReader(const FFAudioReader&) = delete;
    FFAudioReader& operator=(const FFAudioReader&) = delete;

    // An audio stream with a rate and channels is open.
    bool isValid() const { return mStream != nullptr; }

    int64_t durationMs() const { return mDurationMs; }
    float durationSeconds() const { return static_cast<float>(mDurationMs) / 1000.0f; }
    uint32_t bitRate() const { return mBitRate; }
    uint32_t sampleRate() const { return mSampleRate; }
    uint32_t bytesPerSample() const { return mBytesPerSample; }
    uint32_t channels() const { return mChannels; }
    // The channel mask; 0 when the file leaves the layout unspecified.
    uint64_t channelLayout() const { return mChannelLayout; }
    // Samples per frame as the stream declares them; 0 when it does not
    // (its frames then come in the sizes they decode to).
    uint64_t frameSize() const { return mFrameSize; }
    AVRational timeBase() const { return mTimeBase; }
    // The decoder's sample format (AVSampleFormat).
    int32_t sampleFormat() const { return mSampleFormat; }
    std::string path() const { return mPath; }
    FFAudioFrame* current() const { return mCurrent.get(); }
    // The decoder's codec, AV_CODEC_ID_FIRST_UNKNOWN without one.
    AVCodecID codecId() const;
    // The clip's start offset (0 or negative: a clip starting X ms into the
    // file has the offset -X) and end position in the file (0 = none).
    float startOffsetMs() const { return mStartOffsetMs; }
    float endMs() const { return mEndMs; }

    // Positions the reader at the clip start; the offset is clamped to
    // [-duration, 0]. False when the seek fails.
    bool setStartOffset(int64_t offsetMs);
    // Sets the clip end in clip time; decoding stops after that position.
    void setEndTime(int64_t timeMs);
    // Seeks to a position in the file (ms after its first sample): the next
    // decoded frame starts there.
    bool seekMs(int64_t ms);

    // Reads the next packet of the stream into current's packet; false at the
    // end of the file (the packet is then an empty one).
    bool readPacket();
    // Decodes the next frame into current's frame. False at the clip end, at
    // the end of the file or on an error, and then until the next seek.
    bool decodeNextFrame();

private:
    bool openAudioCodec();
    // The next frame as decoded, its pts the best-effort timestamp.
    bool receiveFrame(AVFrame* frame);
    // After a seek: false (the frame dropped) for a frame that ends before
    // the target; the one that holds it is cut to start there.
    bool reachesSeekTarget(AVFrame* frame);
    int64_t ticksFromStart(int64_t pts) const;
    // A fresh decoder in place of the one in use.
    void restartDecoder();
    // The length of the sound that decodes (FFSoundLength), the
    // container's where that does not tell. Leaves the reader at the start.
    int64_t containerDurationMs();
    int64_t adtsDurationMs();
    // The length of the ADTS frame at the offset, 0 when there is none.
    int64_t adtsFrameLength(int64_t offset);

    uint32_t mSampleRate = 0;
    uint32_t mBytesPerSample = 0;
    uint64_t mFrameSize = 0;
    uint64_t mChannelLayout = 0;
    uint32_t mChannels = 0;
    uint32_t mBitRate = 0;
    int64_t mDurationMs = 0;
    AVRational mTimeBase{0, 1};
    int32_t mSampleFormat = AV_SAMPLE_FMT_NONE;
    int32_t mStreamIndex = -1;
    float mStartOffsetMs = 0;
    float mEndMs = 0;
    // Set once the end of the file was handed to the decoder; cleared by a seek.
    bool mDraining = false;
    // The stream's first pts and the decoder's pre-roll, in stream
    // time-base units; the sample (after the first) the next frame must
    // start at, -1 when no seek is pending.
    int64_t mStartPts = 0;
    int64_t mPrerollTicks = 0;
    int64_t mSeekTarget = -1;
    AVStream* mStream = nullptr;
    AVInputFormatContextPtr mFormat;
    AVCodecContextPtr mCodec;
    const AVCodecParameters* mParameters = nullptr;
    std::string mPath;
    std::unique_ptr<FFAudioFrame> mCurrent;
};

}  // namespace KYVideoEngine::Core
