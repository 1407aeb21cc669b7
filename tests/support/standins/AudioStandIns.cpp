// The audio engine's root as the render root sees it before the audio
// subsystem builds it: the render root never makes one yet, but deletes it
// through its virtual destructor, whose type the sanitizer build checks.
#include "Render/Audio/AudioTrackManager.h"

namespace KYVideoEngine::Audio {

AudioTrackManager::~AudioTrackManager() = default;

void AudioTrackManager::beginPlayback(int /*samplesPerBlock*/, double /*sampleRate*/) {}

void AudioTrackManager::endPlayback() {}

void AudioTrackManager::fillBlock(const AudioBlockRequest& /*request*/) {}

}  // namespace KYVideoEngine::Audio
