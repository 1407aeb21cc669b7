/*
 * Reduces a media file's sound to a fixed number of evenly spaced samples. decode() estimates the
 * length from the container, AudioStreamReader streams the decoded values chunk by chunk, and
 * PointSampler picks points for a range of possible steps as they pass, so the whole sound need
 * not be held in memory. When the true length calls for a step outside that range, the file is
 * read a second time with the right one. A reader has to be opened before use and serves for one
 * pass, since readAll() runs to the end of the file.
 */
#include "editor/sound/WaveformDecoder.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include <QDebug>

extern "C" {
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include "editor/helper/MediaInput.h"

namespace KYZUVideoEngine::Cutbench {

namespace {

// How far the container's duration may be from the decoded length before
// the file is read a second time: 1 % and some frames of priming.
constexpr double kLengthMargin = 0.01;
constexpr int64_t kLengthSlackFrames = 8192;
// More candidate steps than this and the second pass is cheaper.
constexpr int64_t kMostCandidateSteps = 256;

struct ResamplerFreer {
    void operator()(SwrContext* context) const { swr_free(&context); }
};
using ResamplerPtr = std::unique_ptr<SwrContext, ResamplerFreer>;

// The file's audio stream, decoded and converted to interleaved s16.
class AudioStreamReader {
public:
    bool open(const QString& path);
    // Hands every decoded chunk of values to take(values, count); false when
    // decoding failed part of the way.
    template <typename Take>
    bool readAll(Take&& take);
    // Values of the whole file as its container tells it; 0 when unknown.
    int64_t estimatedValues() const;

private:
    bool convert(const AVFrame* frame);
    template <typename Take>
    bool drain(AVFrame* frame, Take& take);
    bool fail(const char* what, int code);

    QString mPath;
    FormatContextPtr mFormat;
    CodecContextPtr mCodec;
    ResamplerPtr mResampler;
    int mStream = -1;
    // The stream's first frame is AAC's priming, which the engine's reader
    // drops where no MP4 edit list drops it: a clip's sound starts after it.
    bool mDropsPriming = false;
    int mChannels = 0;
    std::vector<int16_t> mValues;
    // Counts values, not frames: the valid front part of mValues, whose size is only the upper
    // bound prepared for the conversion.
    int mConverted = 0;
};

bool AudioStreamReader::fail(const char* what, int code) {
    qWarning().noquote() << "WaveformDecoder:" << what << mPath << ffmpegErrorText(code);
    return false;
}

bool AudioStreamReader::open(const QString& path) {
    mPath = path;
    mFormat = openMediaInput(path);
    if (!mFormat) return fail("the file cannot be opened:", AVERROR_INVALIDDATA);
    int result = avformat_find_stream_info(mFormat.get(), nullptr);
    if (result < 0) return fail("no stream information in", result);
    const AVCodec* decoder = nullptr;
    mStream = av_find_best_stream(mFormat.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    if (mStream < 0 || !decoder)
        return fail("no audio stream in", mStream < 0 ? mStream : AVERROR_DECODER_NOT_FOUND);
    mCodec.reset(avcodec_alloc_context3(decoder));
    if (!mCodec) return fail("no decoder context for", AVERROR(ENOMEM));
    result = avcodec_parameters_to_context(mCodec.get(), mFormat->streams[mStream]->codecpar);
    if (result < 0) return fail("the stream's parameters do not fit its decoder:", result);
    result = avcodec_open2(mCodec.get(), decoder, nullptr);
    if (result < 0) return fail("the decoder does not open for", result);
    const AVStream* stream = mFormat->streams[mStream];
    // FFmpeg's MP4 demuxer carries a list of names, "mp4" among them, hence the search for a part
    // of the name rather than a comparison.
    mDropsPriming = mCodec->codec_id == AV_CODEC_ID_AAC && !std::strstr(mFormat->iformat->name, "mp4") &&
                    (stream->start_time == AV_NOPTS_VALUE || stream->start_time <= 0);
    mChannels = mCodec->ch_layout.nb_channels;
    if (mChannels <= 0 || mCodec->sample_rate <= 0)
        return fail("no channels or rate in", AVERROR_INVALIDDATA);
    SwrContext* resampler = nullptr;
    // Rate and channel layout are the same on both sides; only the sample format changes, so the
    // values keep the stream's own timing.
    result = swr_alloc_set_opts2(&resampler, &mCodec->ch_layout, AV_SAMPLE_FMT_S16, mCodec->sample_rate,
                                 &mCodec->ch_layout, mCodec->sample_fmt, mCodec->sample_rate, 0, nullptr);
    // Taken over before the error test, so that the context is freed on each way out.
    mResampler.reset(resampler);
    if (result < 0) return fail("no sample conversion for", result);
    result = swr_init(mResampler.get());
    if (result < 0) return fail("the sample conversion does not start for", result);
    return true;
}

int64_t AudioStreamReader::estimatedValues() const {
    const AVStream* stream = mFormat->streams[mStream];
    double seconds = 0;
    // AV_NOPTS_VALUE is negative, so an unknown duration fails this test and the next, and the
    // result is 0.
    if (stream->duration > 0) {
        seconds = static_cast<double>(stream->duration) * av_q2d(stream->time_base);
    } else if (mFormat->duration > 0) {
        seconds = static_cast<double>(mFormat->duration) / AV_TIME_BASE;
    }
    // The cast comes before the multiplication, which keeps the estimate at whole frames: 10 s at
    // 48000 Hz in stereo give 480000 * 2 = 960000 values.
    return static_cast<int64_t>(seconds * mCodec->sample_rate) * mChannels;
}

// Leaves its result in mValues and mConverted, where it lasts until the next call. A null frame
// asks the resampler for the samples it still holds back.
bool AudioStreamReader::convert(const AVFrame* frame) {
    const int capacity = swr_get_out_samples(mResampler.get(), frame ? frame->nb_samples : 0);
    if (capacity < 0) return fail("the sample conversion failed for", capacity);
    // Room for at least one frame, so that data() is a valid address even when no output is
    // expected.
    mValues.resize(static_cast<size_t>(std::max(capacity, 1)) * static_cast<size_t>(mChannels));
    uint8_t* out = reinterpret_cast<uint8_t*>(mValues.data());
    const int converted = swr_convert(mResampler.get(), &out, std::max(capacity, 1),
                                      frame ? const_cast<const uint8_t**>(frame->extended_data) : nullptr,
                                      frame ? frame->nb_samples : 0);
    if (converted < 0) return fail("the sample conversion failed for", converted);
    mConverted = converted * mChannels;
    return true;
}

template <typename Take>
bool AudioStreamReader::drain(AVFrame* frame, Take& take) {
    for (;;) {
        const int result = avcodec_receive_frame(mCodec.get(), frame);
        // EAGAIN means the decoder wants another packet, EOF that it is flushed; neither is a
        // failure.
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return true;
        // A broken packet (a cut-off file's last one) gives nothing, as in a player.
        if (result == AVERROR_INVALIDDATA) return true;
        if (result < 0) return fail("decoding failed in", result);
        // Goes by the timestamp, not by a count, so a frame is dropped only when it is stamped
        // exactly 0.
        if (mDropsPriming && frame->pts == 0) {
            av_frame_unref(frame);
            continue;
        }
        const bool ok = convert(frame);
        av_frame_unref(frame);
        if (!ok) return false;
        if (mConverted > 0) take(mValues.data(), mConverted);
    }
}

template <typename Take>
bool AudioStreamReader::readAll(Take&& take) {
    PacketPtr packet(av_packet_alloc());
    FramePtr frame(av_frame_alloc());
    if (!packet || !frame) return fail("no memory to decode", AVERROR(ENOMEM));
    for (;;) {
        const int read = av_read_frame(mFormat.get(), packet.get());
        if (read == AVERROR_EOF) break;
        if (read < 0) return fail("reading failed in", read);
        // Packets of other streams, such as video, are read and released without decoding.
        if (packet->stream_index == mStream) {
            const int sent = avcodec_send_packet(mCodec.get(), packet.get());
            // A broken packet is skipped, as players skip it.
            if (sent < 0 && sent != AVERROR(EAGAIN) && sent != AVERROR_INVALIDDATA) {
                av_packet_unref(packet.get());
                return fail("decoding failed in", sent);
            }
        }
        av_packet_unref(packet.get());
        // Draining after each packet makes room in the decoder for the next.
        if (!drain(frame.get(), take)) return false;
    }
    // A null packet puts the decoder into flushing. Its held-back frames have to come out before
    // the resampler is emptied, as they still pass through it.
    const int flushed = avcodec_send_packet(mCodec.get(), nullptr);
    if (flushed < 0 && flushed != AVERROR_EOF) return fail("decoding failed at the end of", flushed);
    if (!drain(frame.get(), take)) return false;
    if (!convert(nullptr)) return false;
    if (mConverted > 0) take(mValues.data(), mConverted);
    return true;
}

// The points of several candidate steps at once, while the values stream by.
class PointSampler {
public:
    PointSampler(int pointCount, int64_t lowestStep, int64_t highestStep) : mPointCount(pointCount) {
        // Step 1 is a candidate in each case, since result() calls for it when there are fewer
        // than two values to a point. The loop begins at 2 so that it is not added twice.
        add(1);
        for (int64_t step = std::max<int64_t>(lowestStep, 2); step <= highestStep; ++step) add(step);
    }

    void take(const int16_t* values, int count) {
        const int64_t end = mSeen + count;
        for (Candidate& candidate : mCandidates) {
            // next counts from the start of the sound, so a step can cross from one chunk to
            // another. With 100 values seen, a chunk of 50 and step 40, index 120 is read as
            // values[20], and next becomes 160 and waits for a later chunk.
            while (candidate.next < end && candidate.points.size() < mPointCount) {
                candidate.points.push_back(static_cast<float>(values[candidate.next - mSeen]));
                candidate.next += candidate.step;
            }
        }
        mSeen = end;
    }

    int64_t seen() const { return mSeen; }

    // The points of the step that the values seen call for; false when that
    // step was not among the candidates.
    bool result(QVector<float>& points) {
        // Rounded down, so that all points lie within the sound: 2500 values for 1000 points give
        // step 2, and the last index read is 1998.
        const int64_t step = mSeen <= mPointCount ? 1 : mSeen / mPointCount;
        for (Candidate& candidate : mCandidates) {
            if (candidate.step != step) continue;
            // Moved out, so the points can be fetched only once. A sound with fewer values than
            // points is filled up with zeros.
            points = std::move(candidate.points);
            points.resize(mPointCount);
            return true;
        }
        return false;
    }

private:
    struct Candidate {
        int64_t step;
        int64_t next = 0;
        QVector<float> points;
    };

    void add(int64_t step) {
        mCandidates.push_back(Candidate{step, 0, {}});
        mCandidates.back().points.reserve(mPointCount);
    }

    int mPointCount;
    std::vector<Candidate> mCandidates;
    int64_t mSeen = 0;
};

}  // namespace

// At least one point, because the steps come from dividing by this count.
WaveformDecoder::WaveformDecoder(int pointCount) : mPointCount(std::max(pointCount, 1)) {}

// An empty result stands for a file that does not open, fails while decoding or gives no values.
QVector<float> WaveformDecoder::decode(const QString& path) const {
    AudioStreamReader reader;
    if (!reader.open(path)) return {};
    const int64_t estimate = reader.estimatedValues();
    // An estimate of 960000 has a margin of 9600 + 8192 = 17792. For 1000 points that makes the
    // candidates 942 to 977, with step 1 besides.
    const int64_t margin = static_cast<int64_t>(estimate * kLengthMargin) + kLengthSlackFrames;
    int64_t lowest = std::max<int64_t>(estimate - margin, 0) / mPointCount;
    int64_t highest = (estimate + margin) / mPointCount;
    // With no estimate, or too wide a range, only step 1 is sampled. The first pass then mainly
    // counts the values, and its points serve only if the sound is short.
    if (estimate <= 0 || highest - lowest >= kMostCandidateSteps) lowest = highest = 1;
    PointSampler first(mPointCount, lowest, highest);
    if (!reader.readAll([&first](const int16_t* values, int count) { first.take(values, count); })) return {};
    // Without this test a stream that decodes to nothing would give a row of zeros.
    if (first.seen() == 0) return {};
    QVector<float> points;
    if (first.result(points)) return points;

    // The container told the length wrongly: a second pass with the step known.
    const int64_t step = first.seen() / mPointCount;
    // A new reader, because the first stands at the end of its file with its decoder flushed. The
    // step is at least 2 here, as step 1 would have been found in the first pass.
    AudioStreamReader again;
    PointSampler second(mPointCount, step, step);
    if (!again.open(path) ||
        !again.readAll([&second](const int16_t* values, int count) { second.take(values, count); })) {
        return {};
    }
    // The step is worked out again from the values of this pass, and it can differ only if their
    // number does.
    if (!second.result(points)) {
        qWarning() << "WaveformDecoder: the file's length changed between two reads:" << path;
        return {};
    }
    return points;
}

}  // namespace KYZUVideoEngine::Cutbench
