// The audio engine's root and file reader as the render root sees them
// before the audio subsystem builds them: they record what they are handed
// (AudioTrackRecorder) and play nothing.
#include "Render/Audio/AudioFFmpegReader.h"
#include "Render/Audio/AudioTrackManager.h"
#include "tests/support/AudioTrackRecorder.h"

namespace kytest {

std::vector<KYVideoEngine::Audio::AudioTrackSettings>& AudioTrackRecorder::tracks() {
    static std::vector<KYVideoEngine::Audio::AudioTrackSettings> list;
    return list;
}

std::vector<bool>& AudioTrackRecorder::withReader() {
    static std::vector<bool> list;
    return list;
}

std::set<std::string>& AudioTrackRecorder::readablePaths() {
    static std::set<std::string> paths;
    return paths;
}

std::map<std::string, float>& AudioTrackRecorder::durations() {
    static std::map<std::string, float> table;
    return table;
}

int& AudioTrackRecorder::managersMade() {
    static int count = 0;
    return count;
}

void AudioTrackRecorder::clear() {
    tracks().clear();
    withReader().clear();
    readablePaths().clear();
    durations().clear();
    managersMade() = 0;
}

}  // namespace kytest

namespace KYVideoEngine::Audio {

using kytest::AudioTrackRecorder;

AudioReader::~AudioReader() = default;

namespace {

// The readers that opened (the declared class has no room of its own for it).
std::set<const AudioFFmpegReader*>& openReaders() {
    static std::set<const AudioFFmpegReader*> readers;
    return readers;
}

}  // namespace

AudioFFmpegReader::AudioFFmpegReader(const char* path) {
    if (path && AudioTrackRecorder::readablePaths().count(path)) openReaders().insert(this);
}

AudioFFmpegReader::~AudioFFmpegReader() {
    openReaders().erase(this);
}

bool AudioFFmpegReader::isValid() const {
    return openReaders().count(this) > 0;
}

bool AudioFFmpegReader::readInto(int** /*destChannels*/, int /*destCount*/, int /*destOffset*/,
                                 int64_t /*fileStart*/, int /*numSamples*/) {
    return false;
}

AudioTrackManager::AudioTrackManager() {
    ++AudioTrackRecorder::managersMade();
}

AudioTrackManager::~AudioTrackManager() = default;

void AudioTrackManager::beginPlayback(int /*samplesPerBlock*/, double /*sampleRate*/) {}

void AudioTrackManager::endPlayback() {}

void AudioTrackManager::fillBlock(const AudioBlockRequest& /*request*/) {}

std::string AudioTrackManager::addTrack(const AudioTrackSettings& settings, AudioReader* reader) {
    AudioTrackRecorder::tracks().push_back(settings);
    AudioTrackRecorder::withReader().push_back(reader != nullptr);
    delete reader;
    return "track-" + std::to_string(AudioTrackRecorder::tracks().size());
}

bool AudioTrackManager::probeDuration(const std::string& path, float* seconds) {
    const auto it = AudioTrackRecorder::durations().find(path);
    if (it == AudioTrackRecorder::durations().end()) return false;
    if (seconds) *seconds = it->second;
    return true;
}

}  // namespace KYVideoEngine::Audio
