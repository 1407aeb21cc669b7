#pragma once

#include <rapidjson/fwd.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Render/Edit/KYZUAudioManager.h"
#include "Render/Edit/KYZUErrorCode.h"

namespace KYVideoEngine::Audio {
class AudioTrackManager;
}

namespace KYEdit {

class KYAudioTrackImpl;
class KYCompositeImpl;
class KYEditManagerInternal;
class KYZUResource;

// The project's door to the audio engine: it owns the track manager that
// mixes the project, creates and registers the audio tracks of every
// composite (and the sound of media tracks), pushes their pending changes
// into the mix before it answers a duration or a block, and hands out the
// mixed blocks.
//
// The editing thread creates, changes and removes tracks while the audio
// thread reads blocks: the bridge's mutex guards the track map and the
// push, and is held while a track is registered or removed, so a removed
// track is never touched by a push afterwards. The engine keeps its own
// lock over the mix.
class KYAudioManagerImpl : public KYZUAudioManager {
public:
    explicit KYAudioManagerImpl(KYEditManagerInternal* owner);
    // Over an engine of the caller's (one that reports what it is given).
    KYAudioManagerImpl(KYEditManagerInternal* owner,
                       std::unique_ptr<KYVideoEngine::Audio::AudioTrackManager> engine);
    // Stops and deletes the engine; the tracks belong to their composites.
    ~KYAudioManagerImpl() override;

    void setDuration(double seconds) override;
    double duration() override;
    double contentDuration() override;
    void setCurrentTime(double seconds) override;
    double currentTime() override;
    int64_t currentPosition() override;
    int64_t remainingSamples() override;
    double sampleRate() override;
    int channels() override;
    void prepare(int samplesPerBlock) override;
    bool isFinished() override;
    std::vector<float*> readSamples(size_t frames) override;
    void stopReading() override;
    std::vector<KYZUAudioTrack*> audioTracks() override;

    // -201 for an invalid resource, -202 for one that is neither an audio
    // file nor a media sequence, -1 when the engine refuses the material;
    // null then, and nothing is left behind.
    KYAudioTrackImpl* createAudioTrack(KYCompositeImpl* composite, const KYZUResource& resource,
                                       double duration, KYZU_ERROR_CODE* error);
    // A track over an audio file that cannot be opened (the sound of a
    // video whose file is away), outside the mix until the file is back.
    KYAudioTrackImpl* createAwaitedAudioTrack(KYCompositeImpl* composite, const std::string& path,
                                              double materialSeconds, double duration,
                                              KYZU_ERROR_CODE* error);
    KYAudioTrackImpl* cloneAudioTrack(KYCompositeImpl* composite, const KYAudioTrackImpl& track,
                                      KYZU_ERROR_CODE* error);
    // AudioTrackJson; -201 for a file that is there and is no sound, -1 when
    // the engine refuses what it names. A file that is not there keeps its
    // track, outside the mix until the file is back.
    KYAudioTrackImpl* createAudioTrackFromJson(KYCompositeImpl* composite, const rapidjson::Value& object,
                                               KYZU_ERROR_CODE* error);
    // Nothing for an id that is not registered.
    void removeTrack(const std::string& id);
    KYAudioTrackImpl* audioTrack(const std::string& id);
    // Pushes every dirty track into the mix, in id order; a track whose
    // awaited file came back joins the mix first.
    void syncTracks();

    KYVideoEngine::Audio::AudioTrackManager* engine() const { return mEngine.get(); }

private:
    // Enters a made track into the engine and the map; deletes it and
    // answers null (-1) when the engine refuses it.
    KYAudioTrackImpl* registerTrack(KYAudioTrackImpl* track, KYZU_ERROR_CODE* error);
    // Under the lock: hands a track whose file came back to the engine.
    void joinMix(const std::string& id, KYAudioTrackImpl& track);

    KYEditManagerInternal* mOwner;
    std::unique_ptr<KYVideoEngine::Audio::AudioTrackManager> mEngine;
    std::mutex mMutex;
    std::map<std::string, KYAudioTrackImpl*> mTracks;
};

}  // namespace KYEdit
