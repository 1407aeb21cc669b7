#pragma once

#include <cstdint>

extern "C" {
#include <libavformat/avformat.h>
}

namespace KYVideoEngine::Core {

// How many samples (at the stream's rate) an opened audio stream decodes to,
// from its first kept sample to its last: the length of the sound a clip of
// the file plays, which preview, export and waveforms share. 0 when the file
// does not tell.
//
// It is the demuxer's length (the stream's own, else the container's), put
// right where that is not the sound's:
// - a length read from time stamps (MPEG transport and program streams)
//   reaches the last time stamp FFmpeg found without splitting the packets
//   into frames, short of the frames after it (one or a few, as the muxer
//   packed them): the end is read again from the stream's last second of
//   packets, frame by frame through the demuxer's parser;
// - an MP3 with a LAME header counts the encoder delay and end padding that
//   the decoder drops: both are taken off;
// - Ogg and Matroska count a stream's pre-skip (Opus) that the decoder
//   drops: it is taken off.
// The stream's start time is where the sound starts; readers count their
// positions from there.
//
// Reading the end moves the demuxer: demuxerMoved tells the caller to seek
// back before it decodes.
int64_t soundLengthSamples(AVFormatContext* format, const AVStream* stream, bool& demuxerMoved);

}  // namespace KYVideoEngine::Core
