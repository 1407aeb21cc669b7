#pragma once

#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace KYVideoEngine::Core {

// Finds a decoder by its FFmpeg name (avcodec_find_decoder_by_name).
using DecoderLookup = const AVCodec* (*)(const char* name);

// The decoder that brings a video stream's alpha into its pictures.
// WebM keeps the alpha of VP8 and VP9 in a side stream (the track tagged
// "alpha_mode" 1) that FFmpeg's own decoders ignore; only the libvpx ones
// ("libvpx", "libvpx-vp9") read it. For such a stream that decoder, else the
// given one. Where the libvpx decoder is missing the picture stays opaque:
// the given decoder and one warning naming the file.
const AVCodec* alphaDecoderFor(const AVStream* stream, const AVCodec* decoder, const std::string& path,
                               DecoderLookup lookup = avcodec_find_decoder_by_name);

}  // namespace KYVideoEngine::Core
