#include "Render/Audio/AudioTrackManager.h"

#include <algorithm>
#include <cmath>

#include "Render/Audio/AudioAwaitedFileReader.h"
#include "Render/Audio/AudioBlockRequest.h"
#include "Render/Audio/AudioFFmpegReader.h"
#include "Render/Audio/AudioReaderSource.h"
#include "Render/Audio/AudioSequenceReader.h"
#include "Render/Audio/AudioSubsectionReader.h"
#include "Render/Audio/AudioTransportSource.h"
#include "Render/Core/FileUtils.h"
#include "Render/Core/Identifiers.h"
#include "Render/log/corelog.h"

namespace KYVideoEngine::Audio {

namespace {

constexpr int kFadeSamples = 256;

// A track that follows a time map. Its speed stage reads between 15 and
// 55 ms of material ahead of what it gives out, whatever the speed: the
// stream counts as on the map when it has read this far past the map's
// time. Its drift from there is smoothed over blocks (each taking this
// share of it) and steered away over kSteerSeconds of timeline, by at most
// half the map's speed; a stream kFarOff seconds off is sought again.
constexpr double kStreamLead = 0.039;
constexpr double kDriftSmoothing = 0.25;
constexpr double kSteerSeconds = 0.25;
constexpr double kFarOff = 0.12;
// The speed stage takes speeds up to 64 (SonicAudioSource).
constexpr float kMinMapSpeed = 0.01f;
constexpr float kMaxMapSpeed = 24.0f;
// At a speed this near 1 the speed stage copies its input, with another
// lead: a track on a map is never given one.
constexpr float kNearOne = 1e-4f;

bool emptyRange(const AudioTrackSettings& settings) {
    return (settings.mClipEnd > 0.0f && settings.mClipEnd <= settings.mClipStart) ||
           settings.mStart > settings.mInPoint;
}

// Seconds of timeline the track's clip lasts at its speed.
// Timeline samples at a time in seconds, rounded when asked to, held to
// +-2^62 (a time that is no number counts as 0): lengths, positions and
// edges read from outside stay far from the range of the sums and
// differences a block takes of them.
int64_t samplesAt(double seconds, bool rounded = false) {
    constexpr double kLimit = 4611686018427387904.0;
    const double samples = seconds * AudioTrackManager::kSampleRate;
    if (!(samples == samples)) return 0;
    const double held = std::clamp(rounded ? std::round(samples) : std::trunc(samples), -kLimit, kLimit);
    return static_cast<int64_t>(held);
}

// The second of the track's clip that its time map puts at a timeline time.
double mappedClipSeconds(const AudioTrack& track, double timelineSeconds) {
    const double local = (timelineSeconds - double(track.mStart)) * double(track.mTimeMapScale);
    const double clipStart = track.mClipStart > 0.0f ? double(track.mClipStart) : 0.0;
    return track.mTimeMap->map(local) - clipStart;
}

double clipSeconds(const AudioTrack& track) {
    const AudioSubsectionReader* clip = track.mSubsectionReader;
    if (!clip || clip->sampleRate() <= 0.0) return 0.0;
    return double(clip->length()) / clip->sampleRate() / double(track.mSpeed);
}

}  // namespace

AudioTrackManager::AudioTrackManager() : mThread("audio buffer") {
    Core::logInfo("Create Audio track manager");
}

AudioTrackManager::~AudioTrackManager() {
    removeAllTracks();
}

void AudioTrackManager::beginPlayback(int samplesPerBlock, double /*sampleRate*/) {
    mMixer.beginPlayback(samplesPerBlock, kSampleRate);
    mFinished = false;
}

void AudioTrackManager::endPlayback() {
    mMixer.endPlayback();
}

std::string AudioTrackManager::addTrack(const AudioTrackSettings& settings, AudioReader* reader) {
    std::unique_ptr<AudioReader> material(reader);
    if (emptyRange(settings)) return "";
    if (!material) {
        AudioSequenceData sequence = settings.mSequence;
        if (sequence.resolveFormat()) {
            material = std::make_unique<AudioSequenceReader>(sequence);
        } else {
            material = std::make_unique<AudioFFmpegReader>(settings.mPath.c_str());
            // A file that is not there (moved away, on a drive that went)
            // is awaited; one that is there and does not decode is refused.
            if (!material->isValid() && settings.mSampleRate > 0.0 && !Core::isRegularFile(settings.mPath))
                material = std::make_unique<AudioAwaitedFileReader>(settings.mPath, settings.mSampleRate,
                                                                    settings.mChannels, settings.mDuration);
        }
    }
    if (!material->isValid()) return "";
    if (!mThread.isRunning()) mThread.start();

    const double rate = material->sampleRate();
    const int64_t first =
        settings.mClipStart < 0.0f ? 0 : static_cast<int64_t>(double(settings.mClipStart) * rate);
    const int64_t end = settings.mClipEnd <= 0.0f ? material->sampleCount()
                                                  : static_cast<int64_t>(double(settings.mClipEnd) * rate);
    const double wholeSeconds = double(material->sampleCount()) / rate;
    auto* clip = new AudioSubsectionReader(material.release(), first, end - first, true);
    auto readerSource = std::make_unique<AudioReaderSource>(clip, true);
    readerSource->setLoopOn(settings.mLoop);

    auto transport = std::make_unique<AudioTransportSource>();
    transport->setSource(readerSource.get(), kReadAheadSamples, &mThread, rate, kChannels);
    transport->setSpeed(settings.mSpeed);
    transport->setPitch(settings.mPitch);
    transport->setGain(settings.mFadeIn > 0.0f ? 0.0f : settings.mVolume);

    LockGuard guard(mLock);
    AudioTransportSource* transportPointer = transport.get();
    mMixer.addInput(transport.release());
    auto track = std::make_unique<AudioTrack>();
    static_cast<AudioTrackSettings&>(*track) = settings;
    track->mTransport = transportPointer;
    track->mReaderSource = readerSource.release();
    track->mSubsectionReader = clip;
    if (track->mId.empty()) track->mId = Core::generateUniqueId();
    track->mDuration = static_cast<float>(wholeSeconds);
    const std::string id = track->mId;
    mTracks.push_back(std::move(track));
    mFinished = mPosition.load() > totalSamples() + 1;
    return id;
}

std::string AudioTrackManager::addTrackFromFile(const std::string& path, float startSeconds) {
    auto reader = std::make_unique<AudioFFmpegReader>(path.c_str());
    if (!reader->isValid()) {
        Core::logError("++ invalid audio source %s", path.c_str());
        return "";
    }
    const float seconds = static_cast<float>(double(reader->sampleCount()) / reader->sampleRate());
    AudioTrackSettings settings;
    settings.mPath = path;
    settings.mStart = startSeconds;
    settings.mInPoint = std::max(0.0f, startSeconds);
    settings.mOutPoint = startSeconds + seconds;
    settings.mDuration = seconds;
    return addTrack(settings, reader.release());
}

AudioTrack* AudioTrackManager::findLocked(const std::string& id) {
    for (const std::unique_ptr<AudioTrack>& track : mTracks) {
        if (track->mId == id) return track.get();
    }
    return nullptr;
}

void AudioTrackManager::removeTrack(const std::string& id) {
    LockGuard guard(mLock);
    const auto it = std::find_if(mTracks.begin(), mTracks.end(),
                                 [&](const std::unique_ptr<AudioTrack>& track) { return track->mId == id; });
    if (it == mTracks.end()) return;
    mMixer.removeInput((*it)->mTransport);
    delete (*it)->mReaderSource;
    mTracks.erase(it);
}

bool AudioTrackManager::updateTrack(const std::string& id, const AudioTrackSettings& settings) {
    if (emptyRange(settings)) return false;
    LockGuard guard(mLock);
    AudioTrack* track = findLocked(id);
    if (!track) return true;
    static_cast<AudioTrackSettings&>(*track) = settings;
    track->mId = id;
    track->mReaderSource->setLoopOn(settings.mLoop);
    track->mTransport->setSpeed(settings.mSpeed);
    track->mTransport->setPitch(settings.mPitch);
    track->mTransport->setGain(settings.mVolume);
    track->mSeekPending = true;
    onTrackChanged(track);
    return true;
}

std::string AudioTrackManager::splitTrack(const std::string& id, float offset) {
    LockGuard guard(mLock);
    AudioTrack* track = findLocked(id);
    if (!track || !(offset > 0.0f) || !(offset < track->mOutPoint - track->mInPoint)) return "";
    AudioTrackSettings rest = *track;
    setTrackOutPoint(id, track->mInPoint + offset);
    rest.mInPoint += offset;
    return addTrack(rest, nullptr);
}

std::string AudioTrackManager::duplicateTrack(const std::string& id) {
    LockGuard guard(mLock);
    const AudioTrack* track = findLocked(id);
    if (!track) return "";
    const AudioTrackSettings copy = *track;
    return addTrack(copy, nullptr);
}

AudioTrack* AudioTrackManager::findTrack(const std::string& id) {
    LockGuard guard(mLock);
    return findLocked(id);
}

std::vector<AudioTrack> AudioTrackManager::tracks() {
    LockGuard guard(mLock);
    std::vector<AudioTrack> copies;
    copies.reserve(mTracks.size());
    for (const std::unique_ptr<AudioTrack>& track : mTracks) copies.push_back(*track);
    return copies;
}

int AudioTrackManager::trackCount() {
    LockGuard guard(mLock);
    return static_cast<int>(mTracks.size());
}

void AudioTrackManager::setTrackSpeed(const std::string& id, float speed) {
    if (!(speed > 0.0f) || !std::isfinite(speed)) {
        Core::logWarn("Audio track %s: speed %f refused", id.c_str(), speed);
        return;
    }
    LockGuard guard(mLock);
    AudioTrack* track = findLocked(id);
    if (!track) return;
    const float scale = track->mSpeed / speed;
    track->mStart = track->mInPoint - (track->mInPoint - track->mStart) * scale;
    // An open end stays open.
    if (track->mOutPoint > 0.0f)
        track->mOutPoint = track->mInPoint + (track->mOutPoint - track->mInPoint) * scale;
    track->mSpeed = speed;
    track->mTransport->setSpeed(speed);
}

template <typename Edit>
void AudioTrackManager::editTrack(const std::string& id, Edit&& edit) {
    LockGuard guard(mLock);
    if (AudioTrack* track = findLocked(id)) edit(*track);
}

template <typename Value, typename Read>
Value AudioTrackManager::readTrack(const std::string& id, Value missing, Read&& read) {
    LockGuard guard(mLock);
    const AudioTrack* track = findLocked(id);
    return track ? read(*track) : missing;
}

float AudioTrackManager::trackSpeed(const std::string& id) {
    return readTrack(id, 0.0f, [](const AudioTrack& t) { return t.mSpeed; });
}

void AudioTrackManager::setTrackPitch(const std::string& id, float pitch) {
    editTrack(id, [&](AudioTrack& t) {
        t.mPitch = pitch;
        t.mTransport->setPitch(pitch);
    });
}

float AudioTrackManager::trackPitch(const std::string& id) {
    return readTrack(id, 1.0f, [](const AudioTrack& t) { return t.mPitch; });
}

void AudioTrackManager::setTrackVolume(const std::string& id, float volume) {
    editTrack(id, [&](AudioTrack& t) {
        t.mVolume = volume;
        t.mTransport->setGain(volume);
    });
}

float AudioTrackManager::trackVolume(const std::string& id) {
    return readTrack(id, 0.0f, [](const AudioTrack& t) { return t.mVolume; });
}

void AudioTrackManager::setTrackFadeIn(const std::string& id, float seconds) {
    editTrack(id, [&](AudioTrack& t) { t.mFadeIn = seconds; });
}

float AudioTrackManager::trackFadeIn(const std::string& id) {
    return readTrack(id, 0.0f, [](const AudioTrack& t) { return t.mFadeIn; });
}

void AudioTrackManager::setTrackFadeOut(const std::string& id, float seconds) {
    editTrack(id, [&](AudioTrack& t) { t.mFadeOut = seconds; });
}

float AudioTrackManager::trackFadeOut(const std::string& id) {
    return readTrack(id, 0.0f, [](const AudioTrack& t) { return t.mFadeOut; });
}

void AudioTrackManager::setTrackLoop(const std::string& id, bool loop) {
    editTrack(id, [&](AudioTrack& t) {
        t.mLoop = loop;
        t.mReaderSource->setLoopOn(loop);
    });
}

bool AudioTrackManager::trackLoop(const std::string& id) {
    return readTrack(id, false, [](const AudioTrack& t) { return t.mLoop; });
}

void AudioTrackManager::setTrackStart(const std::string& id, float seconds) {
    editTrack(id, [&](AudioTrack& t) {
        t.mStart = seconds;
        t.mSeekPending = true;
        onTrackChanged(&t);
    });
}

void AudioTrackManager::setTrackInPoint(const std::string& id, float seconds) {
    editTrack(id, [&](AudioTrack& t) {
        t.mInPoint = seconds;
        t.mSeekPending = true;
        onTrackChanged(&t);
    });
}

void AudioTrackManager::setTrackOutPoint(const std::string& id, float seconds) {
    editTrack(id, [&](AudioTrack& t) {
        t.mOutPoint = seconds;
        onTrackChanged(&t);
    });
}

void AudioTrackManager::setTrackOutPointShifted(const std::string& id, float seconds) {
    editTrack(id, [&](AudioTrack& t) {
        t.mStart = seconds - (t.mInPoint - t.mStart);
        t.mOutPoint = seconds;
        onTrackChanged(&t);
    });
}

void AudioTrackManager::addVolumeRange(const std::string& id, float t0, float t1, float volume) {
    editTrack(id, [&](AudioTrack& t) { t.mVolumeRanges.push_back({t0, t1, volume}); });
}

void AudioTrackManager::onTrackChanged(AudioTrack* /*track*/) {}

void AudioTrackManager::setTransportMark(uint8_t mark) {
    LockGuard guard(mLock);
    for (const std::unique_ptr<AudioTrack>& track : mTracks) track->mTransport->setMark(mark);
}

void AudioTrackManager::removeAllTracks() {
    LockGuard guard(mLock);
    mMixer.clearInputs();
    for (const std::unique_ptr<AudioTrack>& track : mTracks) delete track->mReaderSource;
    mTracks.clear();
}

bool AudioTrackManager::probeDuration(const std::string& path, float* seconds) {
    AudioFFmpegReader reader(path.c_str());
    if (!reader.isValid()) return false;
    if (seconds) *seconds = static_cast<float>(double(reader.sampleCount()) / reader.sampleRate());
    return true;
}

void AudioTrackManager::setDuration(float seconds) {
    mLength = samplesAt(double(seconds));
}

float AudioTrackManager::duration() {
    const int64_t length = mLength.load();
    return length < 1 ? contentDuration() : static_cast<float>(double(length) / kSampleRate);
}

float AudioTrackManager::contentDuration() {
    LockGuard guard(mLock);
    double end = 0.0;
    for (const std::unique_ptr<AudioTrack>& track : mTracks) {
        const double candidate =
            track->mOutPoint > 0.0f ? double(track->mOutPoint) : track->mStart + clipSeconds(*track);
        end = std::max(end, candidate);
    }
    return static_cast<float>(end);
}

int64_t AudioTrackManager::totalSamples() {
    const int64_t length = mLength.load();
    return length > 0 ? length : samplesAt(double(contentDuration()));
}

void AudioTrackManager::setCurrentTime(float seconds) {
    LockGuard guard(mLock);
    mPosition = samplesAt(double(seconds));
    mFinished = mPosition.load() > totalSamples() + 1;
}

void AudioTrackManager::prepare() {
    if (mReading.load()) return;
    LockGuard guard(mLock);
    mReading = true;
    mStopped = false;
}

void AudioTrackManager::stopReading() {
    if (!mReading.exchange(false)) return;
    // A block being mixed holds the lock to its end, where it sees the stop
    // and fades out: taking the lock waits for that block only. With none
    // in flight nobody waits; the next block pulled, if any, fades out.
    LockGuard guard(mLock);
}

// The samples of the timeline a track sounds, [first, end): from its in
// point to its out point (or the timeline's end when open), and no further
// than its clip lasts unless it loops. Both edges are taken to the nearest
// sample, so a track that ends where the next begins leaves neither a gap
// nor an overlap.
AudioTrackManager::TrackSpan AudioTrackManager::spanOf(const AudioTrack& track, double contentSeconds) const {
    const double rate = kSampleRate;
    double endSeconds = track.mOutPoint;
    if (endSeconds <= 0.0) endSeconds = mLength.load() > 0 ? double(mLength.load()) / rate : contentSeconds;
    if (!track.mLoop) endSeconds = std::min(double(track.mStart) + clipSeconds(track), endSeconds);
    return {samplesAt(double(track.mInPoint), true), samplesAt(endSeconds, true)};
}

// The gain the track reaches at the block's end: its volume, on its linear
// fade in and out, or the volume of the first fixed range the block starts
// in.
float AudioTrackManager::blockGain(const AudioTrack& track, const TrackSpan& span, int64_t position,
                                   int numSamples, int startSample) {
    const double rate = kSampleRate;
    for (const AudioTrack::VolumeRange& range : track.mVolumeRanges) {
        if (double(position) >= double(range[0]) * rate && double(position) < double(range[1]) * rate)
            return range[2];
    }
    const double inSample = double(span.first);
    const double outSample = double(span.end);
    const auto fadeInSamples = static_cast<int32_t>(double(track.mFadeIn) * rate);
    const auto fadeOutSamples = static_cast<int32_t>(double(track.mFadeOut) * rate);
    float gain = 1.0f;
    if (double(position) < inSample + fadeInSamples) {
        if (fadeInSamples > 0)
            gain = std::min(static_cast<float>((double(position + numSamples) - inSample) / fadeInSamples),
                            1.0f);
    } else if (double(position) > outSample - fadeOutSamples && fadeOutSamples > 0) {
        gain =
            std::max(static_cast<float>((outSample - double(position) - startSample) / fadeOutSamples), 0.0f);
    }
    return gain * track.mVolume;
}

void AudioTrackManager::updateTrackForBlock(AudioTrack& track, int64_t position, int numSamples,
                                            int startSample, double contentSeconds) {
    const TrackSpan span = spanOf(track, contentSeconds);
    AudioTransportSource* transport = track.mTransport;
    // A block that holds some of the track's samples plays those, to the
    // sample, and is silent around them.
    if (!(position + numSamples > span.first && position < span.end && track.mEnabled)) {
        track.mSeekPending = true;
        transport->stop();
        return;
    }
    const int first = static_cast<int>(std::max<int64_t>(span.first - position, 0));
    transport->setBlockWindow(first, static_cast<int>(std::min<int64_t>(span.end - position, numSamples)));
    transport->setGain(blockGain(track, span, position, numSamples, startSample));
    const bool seek = position != mLastEnd || track.mSeekPending;
    track.mSeekPending = false;
    if (track.mTimeMap) {
        followTimeMap(track, position, first,
                      static_cast<int>(std::min<int64_t>(span.end - position, numSamples)), seek);
    } else if (seek) {
        // The block's first sample played is the clip's at that time.
        transport->setPosition(std::max(double(position + first) / kSampleRate - double(track.mStart), 0.0));
    }
    if (!transport->reachedEnd()) transport->start();
}

void AudioTrackManager::followTimeMap(AudioTrack& track, int64_t position, int first, int end, bool seek) {
    AudioTransportSource* transport = track.mTransport;
    const double t0 = double(position + first) / kSampleRate;
    const double t1 = double(position + std::max(end, first + 1)) / kSampleRate;
    const double m0 = mappedClipSeconds(track, t0);
    const double speed = (mappedClipSeconds(track, t1) - m0) / (t1 - t0);
    if (!seek) {
        // What the stream has read at the block's start, against where the
        // map has the sound then.
        const double drift = transport->sourcePosition() - kStreamLead - m0;
        track.mMapDrift += kDriftSmoothing * (drift - track.mMapDrift);
        seek = std::fabs(drift) > kFarOff;
    }
    if (seek) {
        transport->setSourcePosition(m0);
        track.mMapDrift = 0.0;
    }
    const double room = 0.5 * std::max(speed, 0.0);
    const double steer = std::clamp(-track.mMapDrift / kSteerSeconds, -room, room);
    float played = std::clamp(static_cast<float>(speed + steer), kMinMapSpeed, kMaxMapSpeed);
    if (std::fabs(played - 1.0f) < kNearOne) played = 1.0f + kNearOne;
    transport->setSpeed(played);
}

void AudioTrackManager::fillBlock(const AudioBlockRequest& request) {
    if (!request.buffer || request.numSamples <= 0) return;
    LockGuard guard(mLock);
    if (mStopped.load()) {
        request.clearActiveBufferRegion();
        return;
    }
    const int n = request.numSamples;
    const int64_t position = mPosition.load();
    const double contentSeconds = contentDuration();
    for (const std::unique_ptr<AudioTrack>& track : mTracks)
        updateTrackForBlock(*track, position, n, request.startSample, contentSeconds);
    mMixer.fillBlock(request);

    mPosition = position + n;
    mLastEnd = mPosition.load();
    // What of the block lies before the timeline's end is heard.
    int heard = 0;
    const int64_t total = totalSamples();
    if (mPosition.load() > total + 1) {
        if (mReading.load()) heard = static_cast<int>(std::clamp<int64_t>(total - position, 0, n));
        mReading = false;
        mFinished = true;
    }
    mStopped = !mReading.load();
    if (mReading.load()) return;
    // The block that acknowledges the stop fades out; the next ones are silent.
    AudioBlockRequest(request.buffer, request.startSample + heard, n - heard)
        .fadeOutActiveBufferRegion(kFadeSamples);
}

}  // namespace KYVideoEngine::Audio
