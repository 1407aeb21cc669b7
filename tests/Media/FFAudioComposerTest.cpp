/*
 * Checks the mixer by the filter graph text it builds from track settings and by real runs over
 * AAC fixtures. In a run, start() calls the consumer's begin, then consume for the mixed frames,
 * then consume once more without a frame. It returns after that closing call, so the tests read
 * what the consumer recorded without waiting. Other cases cover the limits on track settings and
 * the frame durations computed for an encoder.
 */
#include "Render/Media/FFAudioComposer.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "Render/Media/EncoderFrameTiming.h"

using namespace KYVideoEngine::Core;

namespace {

const std::string kTrack440 = std::string(KY_FIXTURE_DIR) + "/mix_440_2s.aac";
const std::string kTrack660 = std::string(KY_FIXTURE_DIR) + "/mix_660_3s.aac";
const std::string kReference = std::string(KY_FIXTURE_DIR) + "/mix_reference.f32";

// Keeps every mono sample it gets, and the calls' order.
class CollectingConsumer : public FFAudioComposer::Consumer {
public:
    void begin() override { ++begins; }
    // The closing call carries no frame; its position is the length of the whole mix in samples.
    void consume(const AVFrame* frame, int64_t samplePosition, bool last) override {
        if (last) {
            ++ends;
            endPosition = samplePosition;
            EXPECT_EQ(frame, nullptr);
            return;
        }
        EXPECT_EQ(ends, 0) << "a frame after the end";
        ASSERT_NE(frame, nullptr);
        positions.push_back(samplePosition);
        sizes.push_back(frame->nb_samples);
        channels = frame->ch_layout.nb_channels;
        // Reads nb_samples floats from the first plane, so the vector grows by the per-channel
        // count even in a run with two channels.
        const auto* data = reinterpret_cast<const float*>(frame->extended_data[0]);
        samples.insert(samples.end(), data, data + frame->nb_samples);
        // The stop is requested from inside the callback, while start() is still running. A test
        // that sets stopAfter must set composer first.
        if (stopAfter > 0 && positions.size() == size_t(stopAfter)) composer->requestStop();
    }

    FFAudioComposer* composer = nullptr;
    int stopAfter = 0;
    int begins = 0;
    int ends = 0;
    // Starts at -1 so that an end reported at position 0 differs from no end at all.
    int64_t endPosition = -1;
    int channels = 0;
    std::vector<int64_t> positions;
    std::vector<int> sizes;
    std::vector<float> samples;
};

std::vector<float> readFloats(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    std::vector<float> values(bytes.size() / sizeof(float));
    std::memcpy(values.data(), bytes.data(), values.size() * sizeof(float));
    return values;
}

// Restores the program's locale after the test changed it.
class LocaleGuard {
public:
    // A null locale only queries the current one. The answer is copied because a later setlocale
    // call may overwrite the string it points to.
    LocaleGuard() : mSaved(std::setlocale(LC_ALL, nullptr)) {}
    ~LocaleGuard() { std::setlocale(LC_ALL, mSaved.c_str()); }

private:
    std::string mSaved;
};

}  // namespace

TEST(FFAudioComposerTest, FilterDescriptionOfTwoTracks) {
    FFAudioComposer composer(nullptr);
    ASSERT_NE(composer.addTrack(kTrack440), nullptr);
    ASSERT_NE(composer.addTrack(kTrack660), nullptr);
    composer.setTrackStart(1, 1.5f);
    // A start of 1.5 s becomes a delay of 1500 ms, written once per channel; the track that starts
    // at 0 gets no adelay stage.
    EXPECT_EQ(composer.filterDescription(),
              "[in0]volume=2[in0v];[in0v]apad=whole_len=9e+09[in0p];[in1]volume=2[in1v];"
              "[in1v]adelay=1500|1500[in1d];[in1d]apad=whole_len=9e+09[in1p];"
              "[in0p][in1p]amix=inputs=2:duration=longest:dropout_transition=0[pout];"
              "[pout]asetnsamples=1024[out]");

    // Fades and volumes keep their decimal point under a locale that writes a comma.
    LocaleGuard guard;
    // setlocale returns null when the locale is not installed. The guard already stands, so the
    // skip restores the old locale too.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "no de_DE.UTF-8 locale";
    composer.setTrackVolume(0, 0.3f);
    composer.track(0)->setFadeIn(0.5f);
    composer.setTrackDuration(1, 2.0f);
    composer.track(1)->setFadeOut(0.25f);
    composer.setFrameSize(512);
    // The filter's volume is twice the track's: 0.3 gives 0.6, and the untouched track keeps 2.
    // The fade-out starts at 1.5 + 2.0 - 0.25 = 3.25 s, counted from the start of the mix and not
    // of the track.
    EXPECT_EQ(composer.filterDescription(),
              "[in0]volume=0.6[in0v];[in0v]afade=type=in:st=0:d=0.5[in0e];[in0e]apad=whole_len=9e+09[in0p];"
              "[in1]volume=2[in1v];[in1v]adelay=1500|1500[in1d];"
              "[in1d]afade=t=out:st=3.250000:d=0.250000[in1h];[in1h]apad=whole_len=9e+09[in1p];"
              "[in0p][in1p]amix=inputs=2:duration=longest:dropout_transition=0[pout];"
              "[pout]asetnsamples=512[out]");
}

TEST(FFAudioComposerTest, TwoSineTracksMixLikeFfmpegsAmix) {
    CollectingConsumer consumer;
    FFAudioComposer composer(&consumer);
    ASSERT_NE(composer.addTrack(kTrack440), nullptr);
    ASSERT_NE(composer.addTrack(kTrack660), nullptr);
    EXPECT_TRUE(composer.start());

    EXPECT_EQ(consumer.begins, 1);
    EXPECT_EQ(consumer.ends, 1);
    ASSERT_FALSE(consumer.positions.empty());
    for (size_t i = 0; i < consumer.positions.size(); ++i) {
        ASSERT_EQ(consumer.positions[i], int64_t(i) * 1024) << i;
        ASSERT_EQ(consumer.sizes[i], 1024) << i;
    }
    EXPECT_EQ(consumer.endPosition, int64_t(consumer.samples.size()));
    // With duration -1 the mix goes on to the frame whose start passes the longest track's end.
    const double end = composer.trackEnd(1);
    EXPECT_FLOAT_EQ(composer.duration(), float(end));
    // Were the end exactly 3.0 s (sample 132300), frame 129 would start before it at 132096 and
    // frame 130 after it at 133120, so frame 130 would be the last. The microsecond of slack
    // absorbs rounding.
    EXPECT_GT(consumer.positions.back() / 44100.0, end - 1e-6);
    EXPECT_LE((consumer.positions.back() - 1024) / 44100.0, end + 1e-6);

    const std::vector<float> reference = readFloats(kReference);
    const size_t count = std::min(reference.size(), consumer.samples.size());
    // Only the common length is compared, so it must cover nearly the whole mix; otherwise a short
    // run could pass.
    ASSERT_GT(count, size_t(2.9 * 44100));
    double sum = 0;
    double signal = 0;
    for (size_t i = 0; i < count; ++i) {
        const double d = double(consumer.samples[i]) - reference[i];
        sum += d * d;
        signal += double(reference[i]) * reference[i];
    }
    EXPECT_GT(std::sqrt(signal / count), 0.05);  // the reference is no silence
    // The error's RMS may be at most about 0.003 of full scale (-50 dB). The tiny addend keeps the
    // logarithm finite when both signals are equal.
    EXPECT_LE(20 * std::log10(std::sqrt(sum / count) + 1e-12), -50.0);
}

TEST(FFAudioComposerTest, WithoutTracksTheConsumerHearsOnlyTheEnd) {
    CollectingConsumer consumer;
    FFAudioComposer composer(&consumer);
    EXPECT_EQ(composer.addTrack(std::string(KY_FIXTURE_DIR) + "/missing.aac"), nullptr);
    // A run with nothing to mix reports failure, yet begin and the closing call still come once
    // each, so a consumer can rely on the pair.
    EXPECT_FALSE(composer.start());
    EXPECT_EQ(consumer.begins, 1);
    EXPECT_EQ(consumer.ends, 1);
    EXPECT_EQ(consumer.endPosition, 0);
    EXPECT_TRUE(consumer.positions.empty());
}

TEST(FFAudioComposerTest, StopRequestEndsTheRunAtOnce) {
    CollectingConsumer consumer;
    FFAudioComposer composer(&consumer);
    consumer.composer = &composer;
    consumer.stopAfter = 3;
    composer.setChannels(2);
    ASSERT_NE(composer.addTrack(kTrack440), nullptr);
    ASSERT_NE(composer.addTrack(kTrack660), nullptr);
    EXPECT_FALSE(composer.start());
    EXPECT_EQ(consumer.positions.size(), 3u);
    EXPECT_EQ(consumer.channels, 2);
    EXPECT_EQ(consumer.ends, 1);
    EXPECT_EQ(consumer.endPosition, 3 * 1024);
}

TEST(FFAudioComposerTest, TrackSettingsAreClamped) {
    FFAudioComposer composer(nullptr);
    ASSERT_NE(composer.addTrack(kTrack440), nullptr);
    const float fileDuration = composer.track(0)->fileDuration();
    EXPECT_NEAR(fileDuration, 2.0f, 0.1f);
    EXPECT_FALSE(composer.isTrackTrimmed(0));
    composer.setTrackVolume(0, 3.0f);
    EXPECT_EQ(composer.trackVolume(0), 1.0f);
    composer.setTrackDuration(0, 100.0f);
    EXPECT_EQ(composer.trackDuration(0), fileDuration);
    EXPECT_TRUE(composer.setTrackClipStart(0, 0.5f, false));
    // Moving the clip start into the file shortens what is left to play: about 2.0 s less 0.5 s is
    // 1.5 s, which puts the end near 2.5 s once the track starts at 1.0.
    EXPECT_FLOAT_EQ(composer.trackDuration(0), fileDuration - 0.5f);
    EXPECT_TRUE(composer.isTrackTrimmed(0));
    composer.setTrackStart(0, 1.0f);
    EXPECT_FLOAT_EQ(composer.trackEnd(0), 1.0f + fileDuration - 0.5f);
    // Out of range: nothing changes, zeros come back.
    composer.setTrackStart(5, 1.0f);
    EXPECT_EQ(composer.trackStart(5), 0.0f);
    EXPECT_FALSE(composer.removeTrackAt(5));
    ASSERT_NE(composer.addTrack(kTrack660), nullptr);
    EXPECT_TRUE(composer.removeTrackAt(0));
    ASSERT_EQ(composer.trackCount(), 1u);
    // Removing a track renumbers those behind it, and the name that labels its filter input
    // follows the new index.
    EXPECT_EQ(composer.track(0)->index(), 0u);
    EXPECT_EQ(composer.track(0)->name(), "in0");
}

TEST(FFAudioComposerTest, EncoderFrameTimingInAnotherTimeBase) {
    const AVCodec* aac = avcodec_find_encoder(AV_CODEC_ID_AAC);
    AVCodecContextPtr encoder(avcodec_alloc_context3(aac));
    encoder->sample_fmt = AV_SAMPLE_FMT_FLTP;
    encoder->sample_rate = 44100;
    encoder->bit_rate = 128000;
    av_channel_layout_default(&encoder->ch_layout, 2);
    encoder->time_base = AVRational{1, 44100};
    ASSERT_EQ(avcodec_open2(encoder.get(), aac, nullptr), 0);
    ASSERT_EQ(encoder->frame_size, 1024);
    EncoderFrameTiming timing(encoder.get(), AVRational{1, 1000});
    EXPECT_EQ(timing.frameDuration(), 23);
    // One frame is 1024 / 44100 s = 23.22 ms, rounded to 23. A hundred are scaled as one total,
    // 102400 / 44100 s = 2322 ms; multiplying the rounded frame would give 2300.
    EXPECT_EQ(timing.framesDuration(100), 2322);
    EXPECT_DOUBLE_EQ(timing.frameSeconds(), 0.023);
    EXPECT_DOUBLE_EQ(timing.framesSeconds(100), 2.322);
}
