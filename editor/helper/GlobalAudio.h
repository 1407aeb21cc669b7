#pragma once

#include <QString>

namespace KYZUVideoEngine::Cutbench {

// What the media library and the image cache learn of an audio stream,
// read by FFmpeg without the engine. Zero-filled when it cannot be read.
struct AudioMetaData {
    // The stream's duration in seconds (the container's when the stream
    // states none).
    double duration = 0.0;
    // Kilobits per second.
    float bitRate = 0.0f;
    int channels = 0;
    int sampleRate = 0;
};

// Static operations on audio streams; see GlobalVideo.
class GlobalAudio {
public:
    GlobalAudio() = delete;

    // The last audio stream of the file (of a video file too). A missing
    // file gives zeros without touching FFmpeg; a file FFmpeg cannot open
    // or probe gives zeros and one debug line.
    static AudioMetaData getAudioMetaData(const QString& path);
};

}  // namespace KYZUVideoEngine::Cutbench
