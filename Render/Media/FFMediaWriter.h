#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "Render/GL/Yuv420Layout.h"
#include "Render/Media/FFEncoder.h"
#include "Render/Media/FFOutputFile.h"
#include "Render/Media/FFRgbaConverter.h"
#include "Render/Media/MediaWriter.h"

namespace KYVideoEngine::Core {

// Writes an MP4 (or any container the file name selects) with H.264 video
// made from RGBA frames and an optional AAC stream. Tuned for speed over
// size: the "ultrafast" preset, 4 reference frames, one key frame per
// second, a bit rate of factor bits per pixel and frame, and a bicubic
// conversion into a preallocated YUV 4:2:0 frame. The pictures are converted
// in limited range by the matrix players assume for their size (BT.709 for
// HD, BT.601 below), and the stream is tagged with it. The movie is written
// under a temporary name beside the path and takes the path's name when
// finish() has written it whole (FFOutputFile): until then a file that was
// there stays as it was, and for good when the writer is discarded or
// deleted unfinished.
class FFMediaWriter : public MediaWriter {
public:
    static constexpr float kDefaultBitRateFactor = 0.25f;

    explicit FFMediaWriter(const std::string& path);
    ~FFMediaWriter() override;

    void setBitRateFactor(float factor) override { mBitRateFactor = factor; }
    bool addVideoStream(int32_t width, int32_t height, float fps, int32_t* error) override;
    bool open() override;
    // Drains the encoders and writes the trailer; 0 when the movie was
    // written whole and took the path's name.
    int32_t finish() override;
    // Gives up the movie: its temporary file goes, the path's file stays as
    // it was, and nothing more is written.
    void discard() { mOutput.discard(); }
    int32_t unsupportedOperation(int32_t, int32_t, int32_t) override { return -1; }
    int32_t writeVideoFrame(const uint8_t* rgba, int32_t pts, int32_t unused, int32_t* gotPacket) override;
    // The same for a buffer of known size: -1 when it holds less than one
    // picture. With bottomUp its rows run from the bottom of the picture up.
    int32_t writeVideoFrame(const uint8_t* rgba, size_t size, int32_t pts, int32_t unused, int32_t* gotPacket,
                            bool bottomUp = false);
    // Encodes one picture already in the stream's Y'CbCr 4:2:0, packed as
    // yuvLayout() describes (converted by videoColorSpace()'s rules): no
    // conversion, the samples copied into the encoder's frame. -1 when the
    // buffer is short or the stream is not open.
    int32_t writeYuvFrame(const uint8_t* packed, size_t size, int32_t pts, int32_t* gotPacket);
    // Encodes one picture in the stream's Y'CbCr 4:2:0 (layout and rules)
    // from packed planes in place, without a copy: the encoder's frame
    // refers to the samples, and holds owner for as long as it needs them.
    // -1 when the picture is of another layout or the stream is not open.
    int32_t writeYuvPlanes(const uint8_t* packed, const Yuv420Layout& layout,
                           std::shared_ptr<const void> owner, int32_t pts, int32_t* gotPacket);
    Yuv420Layout yuvLayout() const { return Yuv420Layout{mWidth, mHeight}; }
    // Called with every picture just before the encoder takes it, on the
    // thread that writes (a check of what the encoder is given).
    using PictureObserver = std::function<void(const AVFrame&)>;
    void setPictureObserver(PictureObserver observer) { mObserver = std::move(observer); }
    // Time spent turning RGBA pictures into Y'CbCr and copying packed
    // pictures into the encoder's frame, summed.
    std::chrono::nanoseconds conversionTime() const { return mConversionTime; }

    // An AAC stream fed with frames of the given sample format (the encoder's
    // frame size, usually 1024 samples, per frame).
    bool addAudioStream(int64_t bitRate, int32_t sampleRate, int32_t channels, AVRational timeBase,
                        int32_t sampleFormat);
    // Encodes one audio frame (null drains the encoder), its timestamps in
    // the time base given to addAudioStream. 0 or an FFmpeg error; -1 without
    // an open audio stream.
    int32_t writeAudioFrame(const AVFrame* frame, int unused, int32_t* gotPacket);

    // Remuxing: a stream that takes already encoded audio packets.
    bool addStreamCopy(const AVCodecParameters* parameters);
    // Writes one encoded packet of the copied stream; -1 while an audio
    // encoder was added or before the header is written.
    int32_t writeCopiedAudioPacket(AVPacket* packet, AVRational sourceTimeBase);

    // Why open failed, as the output file tells it (empty before a failure).
    const std::string& openError() const { return mOutput.openError(); }
    int openErrorCode() const { return mOutput.openErrorCode(); }
    // The last error of writing the file (FFOutputFile::writeError).
    int writeError() const { return mOutput.writeError(); }
    // Whether the file name's suffix chose a container.
    bool hasContainer() const { return mOutput.valid(); }
    // Video packets written so far.
    int32_t packetCount() const { return mNumPacket; }
    // The bit rate asked of the video encoder: width * height * fps * factor
    // bits per second (libx264 works in whole kbit/s and shows its own
    // rounding in the codec context).
    int64_t videoBitRate() const { return mVideoBitRate; }
    // The colour rules of the video stream (known once it was added).
    const YuvColorSpace& videoColorSpace() const { return mColour; }
    // The opened encoders' contexts (null when none opened).
    const AVCodecContext* videoCodecContext() const;
    const AVCodecContext* audioCodecContext() const;

private:
    int32_t encodeVideo(const AVFrame* frame, int32_t* gotPacket);

    FFOutputFile mOutput;
    std::unique_ptr<FFRgbaConverter> mRgbaToYuv;
    // The encoder's frame for pictures that come as Y'CbCr already.
    AVFramePtr mYuvFrame;
    std::unique_ptr<FFEncoder> mVideoCodec;
    std::unique_ptr<FFEncoder> mAudioCodec;
    AVStream* mVideoStream = nullptr;
    AVStream* mAudioStream = nullptr;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    int32_t mNumPacket = 0;
    bool mHasVideo = false;
    bool mHasAudio = false;
    float mBitRateFactor = kDefaultBitRateFactor;
    int64_t mVideoBitRate = 0;
    YuvColorSpace mColour;
    PictureObserver mObserver;
    std::chrono::nanoseconds mConversionTime{0};
};

}  // namespace KYVideoEngine::Core
