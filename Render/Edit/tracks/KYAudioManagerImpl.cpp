#include "Render/Edit/tracks/KYAudioManagerImpl.h"

#include <rapidjson/document.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "Render/Audio/AudioBlockRequest.h"
#include "Render/Audio/AudioBuffer.h"
#include "Render/Audio/AudioTrackManager.h"
#include "Render/Audio/AudioTrackSettings.h"
#include "Render/Core/Identifiers.h"
#include "Render/Core/JsonReader.h"
#include "Render/Edit/KYZUResource.h"
#include "Render/Edit/tracks/KYAudioTrackImpl.h"
#include "Render/log/corelog.h"

namespace KYEdit {

using KYVideoEngine::Audio::AudioBlockRequest;
using KYVideoEngine::Audio::AudioBuffer;
using KYVideoEngine::Audio::AudioTrackManager;
using KYVideoEngine::Audio::AudioTrackSettings;
using namespace KYVideoEngine::Core;

KYAudioManagerImpl::KYAudioManagerImpl(KYEditManagerInternal* owner)
    : KYAudioManagerImpl(owner, std::make_unique<AudioTrackManager>()) {}

KYAudioManagerImpl::KYAudioManagerImpl(KYEditManagerInternal* owner,
                                       std::unique_ptr<AudioTrackManager> engine)
    : mOwner(owner), mEngine(std::move(engine)) {}

// A host stops its reading first (stopReading); the engine then goes with
// every chain it still holds.
KYAudioManagerImpl::~KYAudioManagerImpl() = default;

// ---- the mix ----

void KYAudioManagerImpl::setDuration(double seconds) {
    mEngine->setDuration(toFloatClamped(seconds));
}

double KYAudioManagerImpl::duration() {
    syncTracks();
    return mEngine->duration();
}

double KYAudioManagerImpl::contentDuration() {
    syncTracks();
    return mEngine->contentDuration();
}

void KYAudioManagerImpl::setCurrentTime(double seconds) {
    mEngine->setCurrentTime(toFloatClamped(seconds));
}

double KYAudioManagerImpl::currentTime() {
    return mEngine->currentTime();
}

int64_t KYAudioManagerImpl::currentPosition() {
    return mEngine->position();
}

int64_t KYAudioManagerImpl::remainingSamples() {
    return mEngine->remainingSamples();
}

double KYAudioManagerImpl::sampleRate() {
    return mEngine->sampleRate();
}

int KYAudioManagerImpl::channels() {
    return mEngine->channels();
}

void KYAudioManagerImpl::prepare(int samplesPerBlock) {
    mEngine->beginPlayback(samplesPerBlock, sampleRate());
    mEngine->prepare();
}

bool KYAudioManagerImpl::isFinished() {
    return mEngine->isFinished();
}

namespace {

void freeAll(std::vector<float*>& blocks) {
    for (float* block : blocks) std::free(block);
    blocks.clear();
}

}  // namespace

std::vector<float*> KYAudioManagerImpl::readSamples(size_t frames) {
    std::vector<float*> blocks;
    if (frames > static_cast<size_t>(INT_MAX)) {
        logWarn("KYAudioManagerImpl: %zu samples refused, at most %d at a time", frames, INT_MAX);
        return blocks;
    }
    syncTracks();
    const int count = static_cast<int>(frames);
    const int channelCount = channels();
    try {
        AudioBuffer<float> buffer(channelCount, count);
        AudioBlockRequest request(buffer);
        mEngine->fillBlock(request);
        // Never malloc(0): every block is a pointer the caller can free.
        const size_t bytes = (frames == 0 ? 1 : frames) * sizeof(float);
        for (int c = 0; c < channelCount; ++c) {
            auto* block = static_cast<float*>(std::malloc(bytes));
            if (!block) throw std::bad_alloc();
            blocks.push_back(block);
            if (count > 0) std::memcpy(block, buffer.readPointer(c, 0), frames * sizeof(float));
        }
    } catch (const std::bad_alloc&) {
        logError("KYAudioManagerImpl: no memory for %zu samples", frames);
        freeAll(blocks);
    }
    return blocks;
}

void KYAudioManagerImpl::stopReading() {
    mEngine->stopReading();
}

std::vector<KYZUAudioTrack*> KYAudioManagerImpl::audioTracks() {
    std::lock_guard<std::mutex> lock(mMutex);
    std::vector<KYZUAudioTrack*> listed;
    listed.reserve(mTracks.size());
    for (const auto& entry : mTracks) listed.push_back(entry.second);
    return listed;
}

// ---- tracks ----

KYAudioTrackImpl* KYAudioManagerImpl::createAudioTrack(KYCompositeImpl* composite,
                                                       const KYZUResource& resource, double duration,
                                                       KYZU_ERROR_CODE* error) {
    if (!resource.isValid()) {
        setErrorCode(error, KYZU_ERROR_INVALID_RESOURCE);
        return nullptr;
    }
    if (resource.resourceType() != KYZUResourceTypeAudioFile && resource.fileType() != KYZUFileTypeSequence) {
        setErrorCode(error, KYZU_ERROR_RESOURCE_TYPE);
        return nullptr;
    }
    return registerTrack(new KYAudioTrackImpl(composite, resource, duration), error);
}

KYAudioTrackImpl* KYAudioManagerImpl::createAwaitedAudioTrack(KYCompositeImpl* composite,
                                                              const std::string& path, double materialSeconds,
                                                              double duration, KYZU_ERROR_CODE* error) {
    auto* made = new KYAudioTrackImpl(composite);
    made->awaitFile(path, materialSeconds);
    made->setDuration(duration);
    return registerTrack(made, error);
}

KYAudioTrackImpl* KYAudioManagerImpl::cloneAudioTrack(KYCompositeImpl* composite,
                                                      const KYAudioTrackImpl& track, KYZU_ERROR_CODE* error) {
    return registerTrack(new KYAudioTrackImpl(composite, track), error);
}

KYAudioTrackImpl* KYAudioManagerImpl::createAudioTrackFromJson(KYCompositeImpl* composite,
                                                               const rapidjson::Value& object,
                                                               KYZU_ERROR_CODE* error) {
    auto* made = new KYAudioTrackImpl(composite);
    made->fromJson(object);
    // Material that is there and cannot be used (its probe said why, naming
    // the file) has no path left to open: the track is not made. A file
    // that is away keeps its track (isValid), outside the mix until it is
    // back.
    if (!made->isValid()) {
        delete made;
        setErrorCode(error, KYZU_ERROR_INVALID_RESOURCE);
        return nullptr;
    }
    return registerTrack(made, error);
}

KYAudioTrackImpl* KYAudioManagerImpl::registerTrack(KYAudioTrackImpl* track, KYZU_ERROR_CODE* error) {
    // An id that is taken (the same track text read twice) is not shared:
    // the copy gets its own.
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (mTracks.count(track->uuid()) != 0) track->setId(generateUniqueId());
        // Nothing to open yet: the track joins the mix once its file is back.
        if (track->isAwaitingFile()) {
            mTracks[track->uuid()] = track;
            setErrorCode(error, KYZU_ERROR_NONE);
            return track;
        }
    }
    // Opening the material may take a while: the engine guards its own
    // list, and the map is entered only once the engine took the track.
    const std::string id = mEngine->addTrack(track->audioTrackData(), nullptr);
    if (id.empty()) {
        delete track;
        setErrorCode(error, KYZU_ERROR_INVALID_ARGUMENT);
        return nullptr;
    }
    track->setId(id);
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mTracks[id] = track;
    }
    setErrorCode(error, KYZU_ERROR_NONE);
    return track;
}

void KYAudioManagerImpl::removeTrack(const std::string& id) {
    std::lock_guard<std::mutex> lock(mMutex);
    const auto found = mTracks.find(id);
    if (found == mTracks.end()) return;
    mTracks.erase(found);
    mEngine->removeTrack(id);
}

KYAudioTrackImpl* KYAudioManagerImpl::audioTrack(const std::string& id) {
    std::lock_guard<std::mutex> lock(mMutex);
    const auto found = mTracks.find(id);
    return found == mTracks.end() ? nullptr : found->second;
}

void KYAudioManagerImpl::syncTracks() {
    std::lock_guard<std::mutex> lock(mMutex);
    AudioTrackSettings mapped;
    for (const auto& [id, track] : mTracks) {
        if (track->fileReturned()) joinMix(id, *track);
        if (track->takeUpdate(mapped)) mEngine->updateTrack(id, mapped);
    }
}

void KYAudioManagerImpl::joinMix(const std::string& id, KYAudioTrackImpl& track) {
    // Under its own id, which the host and the groups know it by; the push
    // that follows maps it onto the project timeline.
    AudioTrackSettings settings = track.audioTrackData();
    settings.mId = id;
    if (mEngine->addTrack(settings, nullptr) != id)
        logError("KYAudioManagerImpl: the audio file '%s' is back but the mix refuses it",
                 settings.mPath.c_str());
}

}  // namespace KYEdit
