#pragma once

#include <string>

#include "Render/Audio/AudioSource.h"
#include "Render/Audio/AudioTrackSettings.h"

namespace KYVideoEngine::Audio {

class AudioReader;

// The audio engine's root of one project: one reader chain per track,
// mixed at 44100 Hz in stereo, with a read-ahead thread. The render root
// makes it when its settings switch audio on and deletes it with itself.
class AudioTrackManager : public AudioSource {
public:
    AudioTrackManager();
    ~AudioTrackManager() override;
    AudioTrackManager(const AudioTrackManager&) = delete;
    AudioTrackManager& operator=(const AudioTrackManager&) = delete;

    void beginPlayback(int samplesPerBlock, double sampleRate) override;
    void endPlayback() override;
    void fillBlock(const AudioBlockRequest& request) override;

    // Takes over reader (deleted on failure); the track's id, or "" when the
    // track is refused (an empty clip, a start after the in point, material
    // that does not open).
    std::string addTrack(const AudioTrackSettings& settings, AudioReader* reader);
    // The file's length in seconds; false when it does not open.
    bool probeDuration(const std::string& path, float* seconds);
};

}  // namespace KYVideoEngine::Audio
