#pragma once

#include <memory>
#include <string>

#include "Render/Media/FFEncoder.h"
#include "Render/Media/FFOutputFile.h"

namespace KYVideoEngine::Core {

// Writes an audio-only file with one AAC stream, in the container that the
// file name selects.
class FFAudioWriter {
public:
    explicit FFAudioWriter(const std::string& path);
    ~FFAudioWriter();
    FFAudioWriter(const FFAudioWriter&) = delete;
    FFAudioWriter& operator=(const FFAudioWriter&) = delete;

    // useFdkAac 1 asks for the "libfdk_aac" encoder, anything else for
    // FFmpeg's "aac"; the stream takes the encoder's first sample format.
    bool addAudioStream(int64_t bitRate, int32_t sampleRate, int32_t channels, AVRational timeBase,
                        int32_t useFdkAac);
    // Remuxing: a stream that takes already encoded packets.
    bool addStreamCopy(const AVCodecParameters* parameters);
    // Opens the file and writes the header.
    bool open();
    // Encodes one frame in the encoder's sample format (null drains). 0 or an
    // FFmpeg error; -1 without an open audio stream.
    int32_t writeAudioFrame(const AVFrame* frame, int unused, int32_t* gotPacket);
    // Writes one encoded packet of the copied stream; -1 while an audio
    // encoder was added or before the header is written.
    int32_t writeCopiedPacket(AVPacket* packet, AVRational sourceTimeBase);
    // Drains the encoder and writes the trailer; 0 on success.
    int32_t finish();

    int32_t packetCount() const { return mNumPacket; }
    // The opened encoder's context (null when none opened).
    const AVCodecContext* audioCodecContext() const;

private:
    static const std::string& announce(const std::string& path);

    FFOutputFile mOutput;
    std::unique_ptr<FFEncoder> mAudioCodec;
    AVStream* mAudioStream = nullptr;
    int32_t mNumPacket = 0;
    bool mHasAudio = false;
};

}  // namespace KYVideoEngine::Core
