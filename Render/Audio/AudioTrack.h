#pragma once

#include <array>
#include <vector>

#include "Render/Audio/AudioTrackSettings.h"

namespace KYVideoEngine::Audio {

class AudioReaderSource;
class AudioSubsectionReader;
class AudioTransportSource;

// One track of a track manager: the settings it was given, the parts of its
// chain (owned by the manager and its mixer; a copy only copies the
// pointers), the timeline stretches of fixed volume, whether its
// transport is to be re-positioned the next time the track sounds, and how
// far a track that follows a time map has drifted from it.
struct AudioTrack : AudioTrackSettings {
    // From t0 to t1 timeline seconds the gain is the volume.
    using VolumeRange = std::array<float, 3>;

    AudioTransportSource* mTransport = nullptr;
    AudioReaderSource* mReaderSource = nullptr;
    AudioSubsectionReader* mSubsectionReader = nullptr;
    std::vector<VolumeRange> mVolumeRanges;
    bool mSeekPending = true;
    // Seconds of material the stream reads ahead of where the map has it
    // (beyond its usual lead), smoothed over the blocks since the last seek.
    double mMapDrift = 0.0;
};

}  // namespace KYVideoEngine::Audio
