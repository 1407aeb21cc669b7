/*
 * Mixes several audio files into one stream of equal frames through an FFmpeg filter graph and
 * hands them to a consumer. start calls prepare, which makes the FIFO and builds the graph from
 * the text of filterDescription, and then run. In each round of run, feedTracks pushes a decoded
 * frame per active track into the graph, and drain pulls the mix from the sink into the FIFO, from
 * where emitFrame passes it on. Volumes, offsets and fades are written into the graph's text, so
 * they must be set before start.
 */
#include "Render/Media/FFAudioComposer.h"

extern "C" {
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

#include <algorithm>
#include <cstdio>

#include "Render/log/CLocaleScope.h"
#include "Render/log/corelog.h"

namespace KYVideoEngine::Core {
namespace {

// printf into a string; the caller holds the C locale.
template <class... Args>
std::string printed(const char* format, Args... args) {
    char buffer[128];
    // snprintf returns the length the full text would have had: a 200-character result is cut to
    // the 127 that fit, and a negative error code gives an empty string.
    int length = std::snprintf(buffer, sizeof buffer, format, args...);
    return std::string(buffer, static_cast<size_t>(std::clamp(length, 0, int(sizeof buffer) - 1)));
}

uint64_t defaultLayout(int channels) {
    AVChannelLayout layout{};
    av_channel_layout_default(&layout, channels);
    // Two channels give the stereo mask 0x3; a count without a native default layout gives 0.
    uint64_t mask = layout.order == AV_CHANNEL_ORDER_NATIVE ? layout.u.mask : 0;
    av_channel_layout_uninit(&layout);
    return mask;
}

// The description of a channel mask ("mono", "stereo", ...).
std::string layoutName(uint64_t mask) {
    AVChannelLayout layout{};
    av_channel_layout_from_mask(&layout, mask);
    char name[64] = {};
    av_channel_layout_describe(&layout, name, sizeof name);
    av_channel_layout_uninit(&layout);
    return name;
}

// A list of AVFilterInOut entries freed as a whole.
struct InOutList {
    AVFilterInOut* head = nullptr;
    // Points at head while the list is empty, then at the last entry's next. It points into the
    // object itself, so an InOutList must not be copied.
    AVFilterInOut** tail = &head;
    ~InOutList() { avfilter_inout_free(&head); }
    bool append(const std::string& name, AVFilterContext* filter) {
        AVFilterInOut* entry = avfilter_inout_alloc();
        if (!entry) return false;
        entry->name = av_strdup(name.c_str());
        entry->filter_ctx = filter;
        entry->pad_idx = 0;
        entry->next = nullptr;
        *tail = entry;
        tail = &entry->next;
        // The entry is already linked here, so the destructor frees it even when copying the name
        // failed.
        return entry->name != nullptr;
    }
};

}  // namespace

// Members are initialised in the order the class declares them, so mName must be declared before
// mLabel, and mReader before both durations.
FFAudioComposer::AudioTrack::AudioTrack(std::unique_ptr<FFAudioReader> reader, uint64_t index,
                                        FFAudioComposer* composer)
    : mIndex(index),
      mName("in" + std::to_string(index)),
      mLabel(mName),
      mReader(std::move(reader)),
      mDuration(mReader->durationSeconds()),
      mFileDuration(mReader->durationSeconds()),
      mComposer(composer) {}

FFAudioComposer::FFAudioComposer(Consumer* consumer)
    : mConsumer(consumer), mOutFrame(av_frame_alloc()), mSinkFrame(av_frame_alloc()) {}

FFAudioComposer::~FFAudioComposer() {
    mOutFrame.reset();
    mSinkFrame.reset();
    mTracks.clear();
    mGraph.reset();
    mFifo.reset();
}

// The FIFO is allocated for one sample format and channel count, so once prepare has made it, this
// and the other format setters ignore their calls.
void FFAudioComposer::setSampleFormat(int format) {
    if (!mFifo) mSampleFormat = format;
}

void FFAudioComposer::setChannels(int channels) {
    if (mFifo) return;
    mChannels = channels;
    mChannelLayout = defaultLayout(channels);
}

void FFAudioComposer::setSampleRate(int rate) {
    if (!mFifo) mSampleRate = rate;
}

void FFAudioComposer::setFrameSize(int samples) {
    if (!mFifo) mFrameSize = static_cast<uint64_t>(samples);
}

FFAudioComposer::AudioTrack* FFAudioComposer::addTrack(const std::string& path) {
    auto reader = std::make_unique<FFAudioReader>(path);
    if (!reader->isValid()) return nullptr;
    // The index is the size before the push, so the first track is "in0". Tracks live behind
    // pointers, so the address returned stays good when the vector grows.
    mTracks.push_back(std::make_unique<AudioTrack>(std::move(reader), mTracks.size(), this));
    return mTracks.back().get();
}

FFAudioComposer::AudioTrack* FFAudioComposer::track(size_t i) const {
    return i < mTracks.size() ? mTracks[i].get() : nullptr;
}

bool FFAudioComposer::removeTrack(AudioTrack* track) {
    auto it =
        std::find_if(mTracks.begin(), mTracks.end(), [track](const auto& t) { return t.get() == track; });
    if (it == mTracks.end()) return false;
    // This destroys the track; the caller's pointer to it must not be used afterwards.
    mTracks.erase(it);
    renumberTracks();
    return true;
}

bool FFAudioComposer::removeTrackAt(size_t i) {
    if (i >= mTracks.size()) return false;
    mTracks.erase(mTracks.begin() + static_cast<std::ptrdiff_t>(i));
    renumberTracks();
    return true;
}

// Keeps each index equal to the track's place in the vector: after the second of three goes, "in2"
// becomes "in1". Labels are left alone, since filterDescription resets them.
void FFAudioComposer::renumberTracks() {
    for (size_t i = 0; i < mTracks.size(); ++i) {
        mTracks[i]->mIndex = i;
        mTracks[i]->mName = "in" + std::to_string(i);
    }
}

float FFAudioComposer::trackStart(size_t i) const {
    return i < mTracks.size() ? mTracks[i]->mStart : 0;
}

float FFAudioComposer::trackEnd(size_t i) const {
    return i < mTracks.size() ? mTracks[i]->mStart + mTracks[i]->mDuration : 0;
}

float FFAudioComposer::trackVolume(size_t i) const {
    return i < mTracks.size() ? mTracks[i]->mVolume : 0;
}

float FFAudioComposer::trackDuration(size_t i) const {
    return i < mTracks.size() ? mTracks[i]->mDuration : 0;
}

bool FFAudioComposer::isTrackTrimmed(size_t i) const {
    if (i >= mTracks.size()) return false;
    const AudioTrack& t = *mTracks[i];
    // Comparing floats exactly works here because mDuration starts as a copy of mFileDuration, so
    // an untouched track compares equal.
    return t.mClipStart != 0 || t.mDuration != t.mFileDuration;
}

void FFAudioComposer::setTrackStart(size_t i, float seconds) {
    if (i < mTracks.size()) mTracks[i]->mStart = seconds;
}

void FFAudioComposer::setTrackDuration(size_t i, float seconds) {
    if (i < mTracks.size()) mTracks[i]->mDuration = std::clamp(seconds, 0.0f, mTracks[i]->mFileDuration);
}

void FFAudioComposer::setTrackVolume(size_t i, float volume) {
    if (i < mTracks.size()) mTracks[i]->mVolume = std::clamp(volume, 0.0f, 1.0f);
}

bool FFAudioComposer::setTrackClipStart(size_t i, float seconds, bool keepDuration) {
    if (i >= mTracks.size()) return false;
    AudioTrack& t = *mTracks[i];
    const float previous = t.mClipStart;
    t.mClipStart = std::min(seconds, t.mFileDuration);
    // Moving the clip start of a 10 s file from 0 to 3 leaves 7 s to play; moving it back to 0
    // gives the 3 s back.
    if (!keepDuration) t.mDuration -= t.mClipStart - previous;
    t.mDuration = std::clamp(t.mDuration, 0.0f, t.mFileDuration);
    // The reader is moved now, and feedTracks later decodes from wherever it stands. The new times
    // stay set even when the seek fails.
    return t.mReader->seekMs(static_cast<int64_t>(t.mClipStart * 1000));
}

std::string FFAudioComposer::filterDescription() {
    // A locale with a decimal comma would print 0.5 as "0,5", and a comma separates filters in the
    // graph's text.
    CLocaleScope cLocale;
    const size_t count = mTracks.size();
    // The name is the track's source in the graph; the label is the output of the last filter
    // written so far and moves on with each filter. A track starting at 1.5 s, without fades, runs
    // in0, in0v, in0d, in0p.
    for (size_t i = 0; i < count; ++i) mTracks[i]->mName = mTracks[i]->mLabel = "in" + std::to_string(i);

    std::string text;
    for (auto& t : mTracks) {
        const std::string& name = t->mName;
        // amix divides by the number of inputs; the volume undoes it.
        text += "[" + t->mLabel + "]volume=" + printed("%g", double(t->mVolume * float(count))) + "[" + name +
                "v];";
        t->mLabel = name + "v";
        if (t->mStart > 0) {
            // adelay takes milliseconds per channel, so 1.5 s becomes "1500|1500".
            const int ms = static_cast<int>(t->mStart * 1000.0f);
            text += "[" + t->mLabel + "]adelay=" + printed("%d|%d", ms, ms) + "[" + name + "d];";
            t->mLabel = name + "d";
        }
        if (t->mFadeIn > 0) {
            // The delay comes first in the chain, so fade times count from the start of the mix,
            // not of the track.
            text += "[" + t->mLabel + "]afade=type=in:st=" + printed("%g", double(t->mStart)) +
                    ":d=" + printed("%g", double(t->mFadeIn)) + "[" + name + "e];";
            t->mLabel = name + "e";
        }
        if (t->mFadeOut > 0) {
            // A track starting at 2 s and lasting 10 s with a 3 s fade begins to fade at 9 s and
            // is silent at 12 s.
            text +=
                "[" + t->mLabel + "]afade=t=out" +
                printed(":st=%f:d=%f", double(t->mStart + t->mDuration - t->mFadeOut), double(t->mFadeOut)) +
                "[" + name + "h];";
            t->mLabel = name + "h";
        }
        // Every input becomes practically endless, so the mix never ends by itself.
        text += "[" + t->mLabel + "]apad=whole_len=9e+09[" + name + "p];";
        t->mLabel = name + "p";
    }
    // The last label of each chain becomes an input of amix, as in "[in0p][in1p]amix=inputs=2".
    // asetnsamples then cuts the mix into frames of mFrameSize samples.
    for (auto& t : mTracks) text += "[" + t->mLabel + "]";
    text += "amix=inputs=" + std::to_string(count) + ":duration=longest:dropout_transition=0[" + "pout" +
            "];[pout]asetnsamples=" + std::to_string(mFrameSize) + "[out]";
    return text;
}

bool FFAudioComposer::start() {
    if (mConsumer) mConsumer->begin();
    prepare();
    return run();
}

bool FFAudioComposer::prepare() {
    mFrameCount = 0;
    // Clears a stop request left from before, so a stop takes effect only when it comes after this
    // line.
    mStopRequested.store(false);
    mFifo.reset(av_audio_fifo_alloc(static_cast<AVSampleFormat>(mSampleFormat), mChannels,
                                    static_cast<int>(mFrameSize * 30)));
    // A duration of -1 means none was set: the mix then lasts until the latest track end, so
    // tracks ending at 8 s and 12 s give 12 s. Without tracks it stays -1.
    if (mDuration == -1) {
        for (size_t i = 0; i < mTracks.size(); ++i) mDuration = std::max(mDuration, trackEnd(i));
    }
    return buildGraph(filterDescription());
}

bool FFAudioComposer::buildGraph(const std::string& description) {
    logInfo("Audio final filter_desc : %s", description.c_str());
    mGraphReady = false;
    // The sink and sources belong to the graph about to be replaced, so the pointers to them are
    // dropped first.
    mSink = nullptr;
    for (auto& t : mTracks) t->mSource = nullptr;
    mGraph.reset(avfilter_graph_alloc());
    const AVFilter* sinkFilter = avfilter_get_by_name("abuffersink");
    const AVFilter* sourceFilter = avfilter_get_by_name("abuffer");
    if (!mGraph || !sinkFilter || !sourceFilter || !mFifo) return false;

    int result = avfilter_graph_create_filter(&mSink, sinkFilter, "out", nullptr, nullptr, mGraph.get());
    if (result < 0) {
        logInfo("error avfilter_graph_create_filter :%d", result);
        mSink = nullptr;
        return false;
    }
    // A failed source does not stop the loop, so every track that fails is logged before the build
    // gives up.
    bool sourcesMade = true;
    for (auto& t : mTracks) {
        const FFAudioReader& reader = *t->mReader;
        // Files that leave the layout open get the usual one for their channels.
        t->mLayout = reader.channelLayout() ? reader.channelLayout() : defaultLayout(int(reader.channels()));
        const char* formatName = av_get_sample_fmt_name(static_cast<AVSampleFormat>(reader.sampleFormat()));
        std::string arguments;
        {
            CLocaleScope cLocale;
            arguments = printed("time_base=%d/%d:sample_rate=%d:sample_fmt=%s:channel_layout=0x%llx",
                                reader.timeBase().num, reader.timeBase().den, int(reader.sampleRate()),
                                formatName ? formatName : "", static_cast<unsigned long long>(t->mLayout));
        }
        if (avfilter_graph_create_filter(&t->mSource, sourceFilter, t->mName.c_str(), arguments.c_str(),
                                         nullptr, mGraph.get()) < 0) {
            logInfo("create audio graph filter failed : %s : %s ", t->mName.c_str(), arguments.c_str());
            t->mSource = nullptr;
            sourcesMade = false;
        }
    }

    // The sink accepts just the output format, layout and rate, which makes the graph convert the
    // mix to what the FIFO and consumer expect. The -1 ends the list, and the options must be set
    // before the graph is configured.
    const int sampleFormats[] = {mSampleFormat, -1};
    if (av_opt_set_int_list(mSink, "sample_fmts", sampleFormats, -1, AV_OPT_SEARCH_CHILDREN) < 0) {
        logInfo("Filter: failed to call av_opt_set_bin -- sample_fmts");
        return false;
    }
    if (av_opt_set(mSink, "ch_layouts", layoutName(mChannelLayout).c_str(), AV_OPT_SEARCH_CHILDREN) < 0) {
        logInfo("Filter: failed to call av_opt_set_bin -- channel_layouts");
        return false;
    }
    const int sampleRates[] = {static_cast<int>(mSampleRate), -1};
    if (av_opt_set_int_list(mSink, "sample_rates", sampleRates, -1, AV_OPT_SEARCH_CHILDREN) < 0) {
        logInfo("Filter: failed to call av_opt_set_bin -- sample_rates");
        return false;
    }
    // A chain without its source cannot be linked.
    if (!sourcesMade) return false;

    // The names are seen from the text's side: the sources' outputs feed its open inputs "in0",
    // "in1" and so on, and its open output "out" feeds the sink. The parser takes the entries it
    // links, and the destructors free what is left.
    InOutList trackEnds;
    for (auto& t : mTracks) {
        if (!trackEnds.append(t->mName, t->mSource)) return false;
    }
    InOutList sinkEnd;
    if (!sinkEnd.append("out", mSink)) return false;
    if (avfilter_graph_parse_ptr(mGraph.get(), description.c_str(), &sinkEnd.head, &trackEnds.head, nullptr) <
        0) {
        return false;
    }
    result = avfilter_graph_config(mGraph.get(), nullptr);
    logInfo("avfilter_graph_config result:%d", result);
    // Set only after the whole graph is configured; until then drain does not touch the sink.
    mGraphReady = result >= 0;
    return mGraphReady;
}

bool FFAudioComposer::run() {
    if (mTracks.empty()) {
        if (mConsumer) mConsumer->consume(nullptr, 0, true);
        return false;
    }
    // The step of the feed clock: 1024 samples at 48000 Hz are about 0.0213 s.
    const double frameSeconds = double(mFrameSize) / double(mSampleRate);
    double feedTime = 0;
    int lastDrain = 0;
    // Ends when no track is active any more, when the sink has ended or, below, when the mix has
    // reached its duration. AVERROR(EAGAIN) from drain just means another round of input is
    // needed.
    while (!stopRequested() && feedTracks(feedTime) && lastDrain != AVERROR_EOF) {
        if (mDuration >= 0 && mCurrentTime >= mDuration) break;
        lastDrain = drain(false);
        feedTime += frameSeconds;
    }
    if (stopRequested()) {
        if (mConsumer) mConsumer->consume(nullptr, int64_t(mFrameCount) * int64_t(mFrameSize), true);
        return false;
    }
    // Fetches what the filters still hold and makes the closing call to the consumer.
    drain(true);
    return true;
}

bool FFAudioComposer::feedTracks(double time) {
    bool active = false;
    for (auto& t : mTracks) {
        // The feed clock runs from 0 for every track, so it is compared with the track's length
        // and not its end in the mix; adelay adds the offset later.
        if (time > t->mDuration && !t->mFinished) t->mFinished = true;
        if (t->mFinished) {
            // A null frame tells the source that its input is over, so that the filters behind it
            // can flush. It is sent once per track.
            if (!t->mEndSent && t->mSource) {
                // A source that refuses the end has already ended.
                int ended = av_buffersrc_add_frame(t->mSource, nullptr);
                (void)ended;
            }
            t->mEndSent = true;
            continue;
        }
        active = true;
        FFAudioReader& reader = *t->mReader;
        if (!reader.decodeNextFrame()) {
            logInfo("track:%lu read finished", static_cast<unsigned long>(t->mIndex));
            // The track still counts as active in this round, and its end is sent in the next
            // call.
            t->mFinished = true;
            continue;
        }
        AVFrame* frame = reader.current()->frame();
        // The frame must agree with the arguments its source was created with, so the layout
        // chosen in buildGraph replaces the decoder's, which may be unset.
        av_channel_layout_uninit(&frame->ch_layout);
        av_channel_layout_from_mask(&frame->ch_layout, t->mLayout);
        frame->format = reader.sampleFormat();
        frame->sample_rate = static_cast<int>(reader.sampleRate());
        frame->pts =
            frame->best_effort_timestamp != AV_NOPTS_VALUE ? frame->best_effort_timestamp : frame->pts;
        if (!t->mSource || av_buffersrc_add_frame(t->mSource, frame) < 0) {
            logInfo("track:%lu fail to add frame", static_cast<unsigned long>(t->mIndex));
            // On success the source takes over the frame's references; on failure they are still
            // here and must be released.
            av_frame_unref(frame);
        }
        if (t->mFirstFeedTime < 0) t->mFirstFeedTime = time;
    }
    return active;
}

int FFAudioComposer::drain(bool final) {
    // Without a working graph this reports the end at once, which also ends the loop in run.
    int result = mGraphReady ? 0 : AVERROR_EOF;
    while (mGraphReady && !stopRequested()) {
        int got = av_buffersink_get_frame(mSink, mSinkFrame.get());
        if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) {
            result = got;
            break;
        }
        if (got < 0) {
            logInfo("get frame from sink error %d", got);
            // The final drain must not return here, or the consumer would miss its closing call.
            if (!final) return got;
            result = got;
            break;
        }
        bool stored = true;
        if (mSinkFrame->nb_samples > 0 && mSinkFrame->extended_data) {
            const int samples = mSinkFrame->nb_samples;
            stored = av_audio_fifo_write(mFifo.get(), reinterpret_cast<void**>(mSinkFrame->extended_data),
                                         samples) >= samples;
            // Empties the FIFO frame by frame until the mix passes its duration.
            while (stored && av_audio_fifo_size(mFifo.get()) > 0 && mCurrentTime <= mDuration &&
                   !stopRequested()) {
                if (!emitFrame(mSinkFrame.get())) break;
            }
        }
        av_frame_unref(mSinkFrame.get());
        // The padded inputs go on yielding silence after the files end, so the duration and not
        // the sink's end normally stops the final drain.
        if (!stored || !(mCurrentTime <= mDuration)) break;
    }
    // The null frame carries the position after the last one: 100 frames of 1024 samples give
    // 102400.
    if (final && mConsumer) mConsumer->consume(nullptr, int64_t(mFrameCount) * int64_t(mFrameSize), true);
    return result;
}

bool FFAudioComposer::emitFrame(const AVFrame* sinkFrame) {
    AVFrame* out = mOutFrame.get();
    const int frameSize = static_cast<int>(mFrameSize);
    // The buffer is allocated on the first frame and reused for the later ones.
    if (!out->buf[0]) {
        out->format = mSampleFormat;
        out->sample_rate = static_cast<int>(mSampleRate);
        av_channel_layout_from_mask(&out->ch_layout, mChannelLayout);
        out->nb_samples = frameSize;
        if (av_frame_get_buffer(out, 0) < 0) return false;
    }
    // Room for a whole frame, also when the consumer kept a reference to the last one.
    out->nb_samples = frameSize;
    if (av_frame_make_writable(out) < 0) return false;
    const int read = av_audio_fifo_read(mFifo.get(), reinterpret_cast<void**>(out->extended_data), frameSize);
    if (read <= 0) return false;
    // The FIFO may hold less than a whole frame, so the frame is cut to what was read.
    out->nb_samples = read;
    out->pts = sinkFrame->pts;
    const int64_t position = int64_t(mFrameCount) * int64_t(mFrameSize);
    // The start of this frame in seconds: frame 100 of 1024 samples at 48000 Hz starts at about
    // 2.13 s. The loops in drain and run compare it with mDuration.
    mCurrentTime = static_cast<float>(double(position) / double(mSampleRate));
    if (mConsumer) mConsumer->consume(out, position, false);
    ++mFrameCount;
    return true;
}

}  // namespace KYVideoEngine::Core
