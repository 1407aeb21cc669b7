#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace KYVideoEngine::Core {

// The encoder delay and end padding, in samples, that an MP3 file's first
// frame names when it is a Xing/Info frame with a LAME extension (LAME and
// FFmpeg's own encoders write one). FFmpeg's demuxer has the decoder drop
// delay + 529 samples at the start (the decoder's own delay on top of the
// encoder's) and marks padding - 529 at the end for dropping, but tells
// neither: a sound length has to take them from the tag itself.
struct Mp3EncoderPadding {
    // Samples the decoder drops before the sound.
    int64_t leadingSamples() const { return delay + kDecoderDelay; }
    // Samples the decoder drops after it.
    int64_t trailingSamples() const { return padding > kDecoderDelay ? padding - kDecoderDelay : 0; }

    static constexpr int kDecoderDelay = 529;
    int delay = 0;
    int padding = 0;
};

// The padding named by the info frame at the start of the bytes (its frame
// header first); none when they hold no such frame, the frame counts no
// frames (FFmpeg then drops nothing at the end) or its encoder is not one
// whose numbers FFmpeg takes (LAME, Lavf, Lavc).
std::optional<Mp3EncoderPadding> mp3EncoderPadding(const uint8_t* bytes, size_t size);

// The same for the file at url: its info frame is the one right after its
// ID3v2 tags, where FFmpeg's demuxer looks for it. None when the file cannot
// be read.
std::optional<Mp3EncoderPadding> readMp3EncoderPadding(const std::string& url);

}  // namespace KYVideoEngine::Core
