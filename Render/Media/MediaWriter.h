#pragma once

#include <cstdint>

namespace KYVideoEngine::Core {

// An encoder and muxer that writes one movie file from RGBA frames. Life
// cycle: construct with the path, add the streams, open (writes the header),
// write frames, finish (writes the trailer), delete. Frames may only be
// written between open and finish; a writer writes its file once.
class MediaWriter {
public:
    // The error reported through addVideoStream when the stream cannot be made.
    static constexpr int32_t kStreamError = 20020;

    virtual ~MediaWriter() = default;

    // Bits per pixel and frame of the video bit rate; read by addVideoStream.
    virtual void setBitRateFactor(float factor) = 0;
    // Reserved for writer-specific switches; no writer uses it yet.
    virtual void setOption(int32_t option) { (void)option; }
    // Adds the video stream for frames of the given size and rate. error (may
    // be null) receives 0 on success and kStreamError on failure.
    virtual bool addVideoStream(int32_t width, int32_t height, float fps, int32_t* error) = 0;
    // Opens the file and writes the header.
    virtual bool open() = 0;
    // Drains the encoders and writes the trailer; 0 on success, when the
    // file written whole is at its path.
    virtual int32_t finish() = 0;
    // No writer implements it; always -1.
    virtual int32_t unsupportedOperation(int32_t a, int32_t b, int32_t c) = 0;
    // Converts and encodes one picture: width * height * 4 bytes of RGBA, rows
    // of 4 * width bytes with the top row first, read in place. pts is the
    // frame index (the time base is one frame); unused is ignored. gotPacket
    // (may be null) tells whether a packet was written. 0, a negative FFmpeg
    // error, or -1 when the writer has no open video stream.
    virtual int32_t writeVideoFrame(const uint8_t* rgba, int32_t pts, int32_t unused, int32_t* gotPacket) = 0;
};

}  // namespace KYVideoEngine::Core
