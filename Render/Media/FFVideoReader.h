#pragma once

#include <cstdint>
#include <memory>
#include <string>

extern "C" {
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include "Render/Core/TimeUnit.h"
#include "Render/Media/FFDecodedFrame.h"
#include "Render/Media/FFDeleter.h"
#include "Render/Media/FFScaler.h"
#include "Render/Media/FFStreamContext.h"
#include "Render/Media/FFStreamProbe.h"
#include "Render/Media/VideoSourceMetadata.h"

namespace KYVideoEngine::Core {

// Plays the best video stream of one file through FFmpeg: decodes a frame at
// a time, seeks to a time, converts the current frame on demand into the
// pixel format asked for (engine code, 0 keeps the decoder's) and describes
// the stream in its metadata. Used by one thread at a time.
class FFVideoReader {
public:
    FFVideoReader(const std::string& path, int32_t requestedFormat);
    virtual ~FFVideoReader();
    FFVideoReader(const FFVideoReader&) = delete;
    FFVideoReader& operator=(const FFVideoReader&) = delete;

    // The decoder was opened.
    bool isValid() const { return mStream != nullptr || mMetadata.isValid(); }
    const std::string& path() const { return mPath; }
    const VideoSourceMetadata& metadata() const { return mMetadata; }
    const FFDecodedFrame* current() const { return mCurrent.get(); }
    // The current frame as decoded, or null before the decoder is open.
    AVFrame* currentAVFrame() const { return mCurrent ? mCurrent->mFrame.get() : nullptr; }

    // True when a new frame became current.
    bool decodeNextFrame();
    // Makes the frame that shows the time (clamped to the duration) current:
    // decodes on for targets up to four frames ahead, seeks otherwise. False
    // when the current frame already shows the time or the seek failed.
    bool seekTo(const TimeUnit& time);
    // The current picture in the output format at the metadata size; the
    // decoded frame itself when it needs no conversion or none exists yet;
    // null on an invalid reader.
    AVFrame* convertedFrame();
    // The current picture in the output format at the metadata size,
    // converted straight into the caller's rows of rowBytes (no frame of
    // the reader's own in between), the top row first or, with bottomUp,
    // the bottom row; false on an invalid reader or when it cannot be
    // converted.
    bool convertInto(uint8_t* pixels, int rowBytes, bool bottomUp = false);

    // Seeks until the decoded frame lies within half a millisecond per frame
    // rate of the target (microseconds after the stream's start, as the
    // frame's time is compared).
    bool seekToFrame(int64_t frameIndex);
    bool seekExact(int64_t micros);
    // Container seek to a keyframe that shows at or before the time
    // (microseconds after the stream's start), decoder flushed.
    bool seekMicros(int64_t micros);

    // A probe record over the reader's own stream.
    FFStreamProbe streamProbe() const;
    // The stream's start time; when it has none, the first packet pts.
    int64_t streamStartPts(const FFStreamProbe& record);
    // Counts frames from the last packet's pts; rewinds the reader.
    int64_t countFramesByScan(const FFStreamProbe& record);

    // How many container seeks the reader has made (a diagnostic).
    uint64_t seekCount() const { return mSeekCount; }

    // Display rotation of a stream in degrees, in [-0.9, 359.1): the "rotate"
    // tag (read in the C locale), else the negated display-matrix angle.
    static double streamRotation(const AVStream* stream);
    // avg_frame_rate, else r_frame_rate, else 1 / time_base, else 0.
    static double streamFrameRate(const AVStream* stream);

private:
    bool open();
    int openCodecContext();
    int64_t durationMicros() const;
    void fillMetadata();
    bool sendNextPacket();
    // How far the packets read reach, and the end of the input: a file
    // whose data ends well before its announced length says so once.
    void notePacketEnd(const AVPacket& packet);
    void noteInputEnd(int result);
    // Decodes the next frame into mDecodeFrame; false at the end or on an
    // error.
    bool receiveFrame();
    // The frame's best-effort time, else its pts, else the fallback.
    static int64_t stampOf(const AVFrame* frame, int64_t fallback);
    // Makes the frame decoded ahead the current one.
    void takeAheadFrame();
    // Where the current frame stops showing: the next frame's time (decoded
    // ahead for it), or the end of the stream after the last frame.
    int64_t currentEnd();
    void dropAhead();
    bool seekToPts(int64_t target);
    // The last packet of a cut-off transport stream, which never decodes
    // whole (FFTransportStreamTail): it is not handed to the decoder.
    bool isCutPacket(const AVPacket& packet) const;
    // Container seek to a keyframe that shows at or before the pts, with
    // the decoder flushed and the drained and exhausted states cleared.
    bool seekContainer(int64_t target);
    int64_t currentMicrosFromStart() const;
    // The scaler for the current picture, made again when its shape changes.
    bool setupScaler();
    bool setupConversion();
    int64_t frameSpanTicks(double frames) const;

    bool mInputExhausted = false;
    // A packet the decoder refused until its output is read.
    bool mPacketPending = false;
    int mSourceFormat = AV_PIX_FMT_NONE;
    int mOutputFormat = AV_PIX_FMT_NONE;
    SwsContextPtr mScaler;
    // The decoded picture the scaler was made for.
    FFPictureShape mScalerSource;
    int32_t mRequestedFormat;
    AVFramePtr mConvertedFrame;
    AVFramePtr mDecodeFrame;
    // The frame after the current one, decoded ahead to learn where the
    // current one ends.
    AVFramePtr mAhead;
    bool mHasAhead = false;
    std::string mPath;
    std::unique_ptr<FFStreamContext> mStream;
    std::unique_ptr<FFDecodedFrame> mCurrent;
    VideoSourceMetadata mMetadata;
    AVInputFormatContextPtr mFormat;
    bool mDecoderDrained = false;
    int64_t mCutPacketPosition = -1;
    uint64_t mSeekCount = 0;
    // Seconds from the stream's start to the end of the furthest packet read.
    double mReadUpTo = 0.0;
    // A decoding error or an early end was logged: the file says it once.
    bool mTroubleReported = false;
};

}  // namespace KYVideoEngine::Core
