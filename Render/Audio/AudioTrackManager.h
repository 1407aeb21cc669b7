#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Render/Audio/AudioSource.h"
#include "Render/Audio/AudioTrack.h"
#include "Render/Audio/AudioTrackSettings.h"
#include "Render/Audio/CriticalSection.h"
#include "Render/Audio/MixerAudioSource.h"
#include "Render/Audio/TimeSliceThread.h"

namespace KYVideoEngine::Audio {

class AudioReader;

// The audio engine's root of one project: one reader chain per track (file
// or sequence reader, clip, looping reader source, transport with 32768
// samples of read-ahead on the "audio buffer" thread, rate conversion,
// speed and pitch), mixed at 44100 Hz in stereo planar float. Before each
// block it decides per track from its timeline window whether it sounds and
// at which gain (volume, linear fades, fixed volume ranges), and re-positions
// tracks after a seek. A track with a time map (AudioTrackSettings) plays
// each block at the map's speed across it, its stream held to the map's
// material time. The render root makes one when its settings switch
// audio on; the audio manager bridge makes one per project.
//
// Output is silent until beginPlayback and prepare; stopReading fades the
// block in flight or the next one out and silences the rest. Every operation may be called from
// any thread: the block and the per-track operations take the manager's
// lock (in the order manager, mixer, transport, chain).
class AudioTrackManager : public AudioSource {
public:
    static constexpr double kSampleRate = 44100.0;
    static constexpr int kChannels = 2;
    static constexpr int kReadAheadSamples = 32768;

    AudioTrackManager();
    ~AudioTrackManager() override;
    AudioTrackManager(const AudioTrackManager&) = delete;
    AudioTrackManager& operator=(const AudioTrackManager&) = delete;

    // Prepares the mix for blocks of samplesPerBlock at 44100 Hz (the rate
    // given is not used) and clears finished.
    void beginPlayback(int samplesPerBlock, double sampleRate) override;
    void endPlayback() override;
    // Exactly numSamples samples of every channel from startSample on.
    void fillBlock(const AudioBlockRequest& request) override;

    // Takes over reader (deleted on failure; null: the manager opens the
    // settings' sequence or path); the track's id, or "" when the track is
    // refused (an empty clip, a start after the in point, material that does
    // not open). An empty id in the settings gets a fresh one.
    std::string addTrack(const AudioTrackSettings& settings, AudioReader* reader);
    // The whole file from startSeconds on; "" (and an error line in the log)
    // when it does not open.
    std::string addTrackFromFile(const std::string& path, float startSeconds);
    // The first track with the id; others are left alone.
    void removeTrack(const std::string& id);
    // Copies the settings into the track (its chain is not rebuilt: a new
    // path or clip is kept but not played). False for an empty range; true
    // otherwise, also for an unknown id.
    bool updateTrack(const std::string& id, const AudioTrackSettings& settings);
    // Ends the track offset seconds after its in point and adds the rest as a
    // track of the same id; "" when the offset is not inside the track.
    std::string splitTrack(const std::string& id, float offset);
    // A copy under the same id.
    std::string duplicateTrack(const std::string& id);
    // The first track with the id, or null. Valid until that track is removed.
    AudioTrack* findTrack(const std::string& id);
    // Copies of every track, in the order of adding.
    std::vector<AudioTrack> tracks();
    int trackCount();

    // Per track (the first with the id); unknown ids change nothing and read
    // as 0 (pitch 1, loop false).
    // A new speed keeps the in point where it is and scales the rest of the
    // timeline window; speeds that are not positive are refused.
    void setTrackSpeed(const std::string& id, float speed);
    float trackSpeed(const std::string& id);
    void setTrackPitch(const std::string& id, float pitch);
    float trackPitch(const std::string& id);
    void setTrackVolume(const std::string& id, float volume);
    float trackVolume(const std::string& id);
    void setTrackFadeIn(const std::string& id, float seconds);
    float trackFadeIn(const std::string& id);
    void setTrackFadeOut(const std::string& id, float seconds);
    float trackFadeOut(const std::string& id);
    void setTrackLoop(const std::string& id, bool loop);
    bool trackLoop(const std::string& id);
    void setTrackStart(const std::string& id, float seconds);
    void setTrackInPoint(const std::string& id, float seconds);
    void setTrackOutPoint(const std::string& id, float seconds);
    // Moves the out point and the material with it; the in point stays.
    void setTrackOutPointShifted(const std::string& id, float seconds);
    // From t0 to t1 timeline seconds the track plays at volume (not scaled by
    // its own volume, and over its fades).
    void addVolumeRange(const std::string& id, float t0, float t1, float volume);
    void setTransportMark(uint8_t mark);
    void removeAllTracks();

    // The file's length in seconds; false when it has no usable audio.
    bool probeDuration(const std::string& path, float* seconds);
    // The timeline's length; 0 or less: the tracks' own end.
    void setDuration(float seconds);
    float duration();
    // Where the last track ends (disabled ones too; a looping open-ended
    // track with one pass of its clip).
    float contentDuration();
    void setCurrentTime(float seconds);
    double currentTime() const { return double(mPosition.load()) / kSampleRate; }

    int64_t position() const { return mPosition.load(); }
    int channels() const { return kChannels; }
    double sampleRate() const { return kSampleRate; }
    bool isFinished() const { return mFinished.load(); }
    // Only meaningful after setDuration.
    int64_t remainingSamples() const { return mLength.load() - mPosition.load(); }
    bool isReading() const { return mReading.load(); }
    bool isStopped() const { return mStopped.load(); }

    // Starts or restarts output (after beginPlayback).
    void prepare();
    // Stops output: waits for a block being mixed at the time, which fades
    // out; with none in flight returns at once, and the next block pulled
    // (if any) fades out.
    void stopReading();

protected:
    // Called after a track's timing changed; does nothing here.
    virtual void onTrackChanged(AudioTrack* track);

private:
    AudioTrack* findLocked(const std::string& id);
    // Runs edit on the first track with the id, under the lock.
    template <typename Edit>
    void editTrack(const std::string& id, Edit&& edit);
    // read of the first track with the id, under the lock; missing without one.
    template <typename Value, typename Read>
    Value readTrack(const std::string& id, Value missing, Read&& read);
    // The timeline length in samples: the set duration, or the content's.
    int64_t totalSamples();
    // Timeline samples a track sounds, from first up to end.
    struct TrackSpan {
        int64_t first;
        int64_t end;
    };
    TrackSpan spanOf(const AudioTrack& track, double contentSeconds) const;
    static float blockGain(const AudioTrack& track, const TrackSpan& span, int64_t position, int numSamples,
                           int startSample);
    void updateTrackForBlock(AudioTrack& track, int64_t position, int numSamples, int startSample,
                             double contentSeconds);
    // A track with a time map over the block's samples [first, end) that
    // it plays: the speed the map has there, steered by how far the stream
    // has drifted from the map's material time; sought to that time when
    // seek is set or the stream has strayed far.
    static void followTimeMap(AudioTrack& track, int64_t position, int first, int end, bool seek);

    MixerAudioSource mMixer;
    std::atomic<bool> mReading{false};
    std::atomic<bool> mStopped{true};
    std::atomic<bool> mFinished{false};
    std::atomic<int64_t> mLength{-1};
    std::atomic<int64_t> mPosition{0};
    int64_t mLastEnd = 0;
    std::vector<std::unique_ptr<AudioTrack>> mTracks;
    CriticalSection mLock;
    TimeSliceThread mThread;
};

}  // namespace KYVideoEngine::Audio
