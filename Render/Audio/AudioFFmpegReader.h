#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Render/Audio/AudioReader.h"
#include "Render/Media/FFDeleter.h"

struct SwrContext;

namespace KYVideoEngine::Audio {

// Decodes the best audio stream of one file with FFmpeg to planar float
// samples addressed by sample number. It reports the stream's real channel
// count and delivers the first two channels (a mono file's one twice, where
// the destination is stereo). Consecutive reads continue the decoder; any
// other read seeks, sample-exactly where the container gives time stamps,
// decoding from far enough before the wanted sample that the read equals a
// straight one (from a fresh decoder where that reaches the first packet).
// Its length is that of the sound that decodes (FFSoundLength). Past the
// end it delivers silence. Failures are told through
// readerMessage: warnings of the engine log that name the file.
class AudioFFmpegReader : public AudioReader {
public:
    // The decode buffer size when the codec names no frame size.
    static constexpr int kDefaultBufferSize = 2048;

    explicit AudioFFmpegReader(const char* path);
    ~AudioFFmpegReader() override;

    // Whether the file opened and has a length.
    bool isValid() const override;
    bool readInto(int** destChannels, int destCount, int destOffset, int64_t fileStart,
                  int numSamples) override;

    // The codec's frame size, or kDefaultBufferSize; longer frames are held
    // whole all the same.
    int bufferSize() const { return mBufferSize; }
    // The file sample the next decoded sample belongs to; -1 after a failed
    // seek.
    int64_t position() const { return mPosition; }

private:
    enum class Decoded { Frame, NotYet, End };
    struct SwrFree {
        void operator()(SwrContext* context) const;
    };

    bool open(const char* path);
    bool openDecoder();
    // A fresh decoder in place of the one in use.
    void restartDecoder();
    // The length of the sound that decodes (FFSoundLength), less the
    // priming frame that decodeFrame drops.
    void measureLength();
    // The number of ADTS frames that make up the whole file, 0 when it is not
    // all ADTS. Rewinds the file afterwards.
    int64_t countAdtsFrames();
    // The resampler that turns the decoder's sample format into planar float.
    bool configureResampler(int sampleFormat, int channels);
    // One step of decoding: a frame in the decode buffers (count samples),
    // no frame yet, the end, or an FFmpeg error code (result < 0).
    int decodeFrame(Decoded& what, int& count);
    // The next packet of the sound's stream into mPacket, or an FFmpeg
    // error code (the end among them).
    int readSoundPacket();
    bool takeFrame(int& count);
    bool fillBuffer();
    void seekTo(int64_t fileStart);
    void silenceBuffers();

    // The file, as its messages name it.
    std::string mPath;
    Core::AVInputFormatContextPtr mFormat;
    Core::AVCodecContextPtr mCodec;
    std::unique_ptr<SwrContext, SwrFree> mResampler;
    int mResamplerFormat = -1;
    int mResamplerChannels = 0;
    Core::AVFramePtr mFrame;
    Core::AVPacketPtr mPacket;
    // Channel 0 and 1 of the current frame; further planes only while
    // converting.
    std::vector<float> mDecodeBuffers[2];
    std::vector<std::vector<float>> mExtraPlanes;
    int64_t mPosition = 0;
    int mBufferIndex = 0;
    int mValidCount = 0;
    int mBufferSize = kDefaultBufferSize;
    bool mValid = false;
    bool mDraining = false;
    bool mContainerTrimsPriming = false;
    // After a seek: the sample the next frame is trimmed to.
    int64_t mAlignTo = -1;
    // How far before a wanted sample a seek starts decoding.
    int64_t mPrerollSamples = 0;
    // Samples of the stream's clock before the material's first: the
    // priming frame of raw AAC.
    int64_t mLeadingPriming = 0;
    double mStartOffset = 0.0;
    int mStreamIndex = -1;
};

}  // namespace KYVideoEngine::Audio
