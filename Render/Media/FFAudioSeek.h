#pragma once

#include <cstdint>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace KYVideoEngine::Core {

// Sound after a seek: a decoder that starts at the packet of the target has
// not seen the packets before it, whose overlap (and, for MP3, bit
// reservoir) its first frames need; they come out wrong, a click at every
// clip start and scrub. A reader therefore seeks this many samples before
// the target, decodes on and drops what lies before the target, so that the
// read equals a straight one. 0 for codecs whose frames stand alone (PCM,
// FLAC); the stream's own pre-roll where it names one (Opus); else a few
// frames (more for MP3, whose reservoir reaches several frames back).
int64_t audioPrerollSamples(const AVCodecParameters* parameters);

// The sample, counted from the stream's first at the given rate, that a
// frame's pts stands for. Where the time base cannot name every sample (a
// transport stream's 90 kHz, Matroska's milliseconds, raw AC-3 whose 90 kHz
// times add up rounded frame lengths) and the stream's frames have one size,
// the time is taken to the nearest whole frame: those clocks are off by a
// part of a sample or a few, never by half a frame.
int64_t sampleAtPts(int64_t pts, int64_t startPts, AVRational timeBase, int sampleRate, int frameSize);

// The samples of every frame of the stream: what it declares, else what its
// codec always has (AC-3, MPEG audio, AAC); 0 when frames may vary.
int constantFrameSamples(const AVCodecParameters* parameters);

// Drops the first count samples of a decoded audio frame in place (its
// buffer made writable first); its pts is not changed. False when no
// writable buffer could be had.
bool dropLeadingSamples(AVFrame* frame, int count);

}  // namespace KYVideoEngine::Core
