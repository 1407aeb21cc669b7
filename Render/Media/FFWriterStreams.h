#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "Render/Media/FFEncoder.h"
#include "Render/Media/FFOutputFile.h"

namespace KYVideoEngine::Core {

// The stream side the media writers share: a new stream of the output file
// with its encoder opened, packets of an encoded video stream, and a stream
// that takes already encoded packets. Each step that fails is logged.

// Fields and options of a video encoder beyond the frame size and rate; the
// dictionary goes to avcodec_open2.
using FFVideoCodecSetup = std::function<void(AVCodecContext* context, AVDictionary** options)>;

// A video stream for frames of the size, one key frame per second, a time
// base of one frame (1000 / trunc(fps * 1000) in single precision, so that
// 29.97 gives 1000/29970), 4 reference frames and global headers when the
// container wants them, with what setup adds. On
// success stream and codec receive the stream and the opened encoder.
bool addVideoEncoderStream(FFOutputFile& output, const AVCodec* encoder, int32_t width, int32_t height,
                           float fps, const FFVideoCodecSetup& setup, AVStream*& stream,
                           std::unique_ptr<FFEncoder>& codec);

// An audio stream of the sample format, bit rate, rate and channel count (the
// default layout), its timestamps in timeBase. stream and codec receive the
// stream and the encoder once it opened, also when the stream's parameters
// then fail (false).
bool addAudioEncoderStream(FFOutputFile& output, const AVCodec* encoder, AVSampleFormat sampleFormat,
                           int64_t bitRate, int32_t sampleRate, int32_t channels, AVRational timeBase,
                           AVStream*& stream, std::unique_ptr<FFEncoder>& codec);

// Encodes one video frame (null drains) and writes its packets, each counted
// in packetCount and given a duration of one frame when it has none. 0 or an
// FFmpeg error; gotPacket (may be null) tells whether a packet came out.
int32_t encodeVideoPackets(FFEncoder& codec, FFOutputFile& output, const AVStream* stream,
                           const AVFrame* frame, int32_t& packetCount, int32_t* gotPacket);

// A stream that takes encoded packets with the parameters (their codec tag
// cleared); null when it can't be made.
AVStream* addCopiedStream(FFOutputFile& output, const AVCodecParameters* parameters);

}  // namespace KYVideoEngine::Core
