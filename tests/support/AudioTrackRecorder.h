#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "Render/Audio/AudioTrackSettings.h"

namespace kytest {

// The audio engine as the render root meets it while the test programs'
// stand-in stands in for the audio subsystem's: the tracks handed to
// addTrack (each accepted with the id "track-<n>"), which paths a file reader
// opens, and the lengths probeDuration answers (a path not listed does not
// probe).
class AudioTrackRecorder {
public:
    static std::vector<KYVideoEngine::Audio::AudioTrackSettings>& tracks();
    // Whether a reader was handed over with each track.
    static std::vector<bool>& withReader();
    static std::set<std::string>& readablePaths();
    static std::map<std::string, float>& durations();
    static int& managersMade();
    static void clear();
};

}  // namespace kytest
