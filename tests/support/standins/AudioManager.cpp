// Test stand-in of the audio playback: it records start, stop and seek and
// plays nothing. The preview issue deletes this file when it builds the
// class.
#include "editor/model/AudioManager.h"

#include "tests/support/editor/StandInCalls.h"

namespace KYZUVideoEngine::Cutbench {

using kytest::StandInCalls;

AudioManager::AudioManager() = default;

AudioManager::~AudioManager() = default;

void AudioManager::start() {
    StandInCalls::record(QStringLiteral("AudioManager::start"));
}

void AudioManager::stop() {
    StandInCalls::record(QStringLiteral("AudioManager::stop"));
}

void AudioManager::seek(int frame) {
    StandInCalls::record(QStringLiteral("AudioManager::seek(%1)").arg(frame));
}

void AudioManager::timerOutEvent() {}

}  // namespace KYZUVideoEngine::Cutbench
