#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Render/Media/FFAudioReader.h"
#include "Render/Media/FFDeleter.h"

namespace KYVideoEngine::Core {

// Mixes several audio files into one stream of fixed-size frames through an
// FFmpeg filter graph. Each track is scaled, delayed to its start on the
// timeline, faded and padded; the tracks are mixed with amix and the result
// is cut into frames of frameSize samples, handed one by one to a consumer
// on the caller's thread.
class FFAudioComposer {
public:
    // Receives the mixed frames.
    class Consumer {
    public:
        virtual ~Consumer() = default;
        // Called once before the first frame.
        virtual void begin() = 0;
        // One mixed frame (borrowed until the call returns) starting at sample
        // samplePosition of the mix. At the end: a null frame, last true, and
        // the number of samples delivered.
        virtual void consume(const AVFrame* frame, int64_t samplePosition, bool last) = 0;
    };

    // One file of the mix with its place on the timeline.
    class AudioTrack {
    public:
        AudioTrack(std::unique_ptr<FFAudioReader> reader, uint64_t index, FFAudioComposer* composer);
        AudioTrack(const AudioTrack&) = delete;
        AudioTrack& operator=(const AudioTrack&) = delete;

        uint64_t index() const { return mIndex; }
        // "in" + index: the source's instance name and the first label of its chain.
        const std::string& name() const { return mName; }
        FFAudioReader* reader() const { return mReader.get(); }
        FFAudioComposer* composer() const { return mComposer; }
        float clipStart() const { return mClipStart; }
        float start() const { return mStart; }
        float duration() const { return mDuration; }
        float volume() const { return mVolume; }
        float fileDuration() const { return mFileDuration; }
        float fadeIn() const { return mFadeIn; }
        float fadeOut() const { return mFadeOut; }
        bool finished() const { return mFinished; }

        // Fade lengths in seconds; 0 = none.
        void setFadeIn(float seconds) { mFadeIn = seconds; }
        void setFadeOut(float seconds) { mFadeOut = seconds; }

    private:
        friend class FFAudioComposer;

        uint64_t mIndex;
        std::string mName;
        std::string mLabel;
        std::unique_ptr<FFAudioReader> mReader;
        // Owned by the graph.
        AVFilterContext* mSource = nullptr;
        // The channel mask declared to the source.
        uint64_t mLayout = 0;
        float mClipStart = 0;
        float mStart = 0;
        float mDuration;
        float mVolume = 1;
        float mFileDuration;
        bool mFinished = false;
        bool mEndSent = false;
        double mFirstFeedTime = -1;
        float mFadeIn = 0;
        float mFadeOut = 0;
        FFAudioComposer* mComposer;
    };

    // The consumer is borrowed and may be null.
    explicit FFAudioComposer(Consumer* consumer);
    ~FFAudioComposer();
    FFAudioComposer(const FFAudioComposer&) = delete;
    FFAudioComposer& operator=(const FFAudioComposer&) = delete;

    // Output format; ignored once a run has prepared its buffers.
    void setSampleFormat(int format);
    // Also sets the default channel layout of the count.
    void setChannels(int channels);
    void setSampleRate(int rate);
    void setFrameSize(int samples);
    // Seconds to mix; -1 (the default) mixes to the end of the longest track.
    void setDuration(float seconds) { mDuration = seconds; }

    int sampleFormat() const { return mSampleFormat; }
    int channels() const { return mChannels; }
    int64_t sampleRate() const { return mSampleRate; }
    uint64_t frameSize() const { return mFrameSize; }
    float duration() const { return mDuration; }
    // Start time of the last frame handed over.
    float currentTime() const { return mCurrentTime; }
    int32_t frameCount() const { return mFrameCount; }

    // Opens the file; null (and nothing added) when it cannot be read.
    AudioTrack* addTrack(const std::string& path);
    AudioTrack* track(size_t i) const;
    size_t trackCount() const { return mTracks.size(); }
    bool removeTrack(AudioTrack* track);
    bool removeTrackAt(size_t i);

    // Per-track values by index; 0 when out of range.
    float trackStart(size_t i) const;
    float trackEnd(size_t i) const;
    float trackVolume(size_t i) const;
    float trackDuration(size_t i) const;
    bool isTrackTrimmed(size_t i) const;
    // Per-track settings by index; nothing changes when out of range.
    void setTrackStart(size_t i, float seconds);
    // Clamped to [0, file duration].
    void setTrackDuration(size_t i, float seconds);
    // Clamped to [0, 1].
    void setTrackVolume(size_t i, float volume);
    // Moves the clip start inside the file (at most the file's duration);
    // unless keepDuration the duration changes by the opposite amount. Seeks
    // the reader there and returns whether the seek worked.
    bool setTrackClipStart(size_t i, float seconds, bool keepDuration);

    // The filter graph text for the current tracks and settings, numbers in
    // the C locale.
    std::string filterDescription();

    // Tells the consumer to begin, builds the graph and mixes. False when
    // there is nothing to mix or the run was stopped.
    bool start();
    // Ends a running mix after the frame being handed over; the consumer then
    // gets its final call. Callable from any thread.
    void requestStop() { mStopRequested.store(true); }

private:
    bool prepare();
    bool buildGraph(const std::string& description);
    bool run();
    bool feedTracks(double time);
    int drain(bool final);
    bool emitFrame(const AVFrame* sinkFrame);
    void renumberTracks();
    bool stopRequested() const { return mStopRequested.load(); }

    AVFilterGraphPtr mGraph;
    AVFilterContext* mSink = nullptr;
    bool mGraphReady = false;
    AVAudioFifoPtr mFifo;
    uint64_t mFrameSize = 1024;
    int64_t mSampleRate = 44100;
    int32_t mSampleFormat = AV_SAMPLE_FMT_FLTP;
    int32_t mChannels = 1;
    uint64_t mChannelLayout = AV_CH_LAYOUT_MONO;
    Consumer* mConsumer;
    int32_t mFrameCount = 0;
    float mDuration = -1;
    float mCurrentTime = 0;
    AVFramePtr mOutFrame;
    AVFramePtr mSinkFrame;
    std::vector<std::unique_ptr<AudioTrack>> mTracks;
    std::atomic<bool> mStopRequested{false};
};

}  // namespace KYVideoEngine::Core
