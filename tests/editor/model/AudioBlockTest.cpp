/*
 * Follows sound from a mix to the output device and measures its level. AudioBlockWriter::pump()
 * reads float samples from a mix, turns them into 16-bit stereo blocks of 2300 frames (9200 bytes)
 * and writes them to a sink, holding back whatever the sink did not take. A fake mix with known
 * values, an in-memory sink and a hand-moved clock make the bytes, reads and timing exact. The
 * last two tests check how AudioManager computes peak levels and the largest sample of a format.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include <QAudioFormat>
#include <QtEndian>

#include "Render/Edit/KYZUAudioManager.h"
#include "editor/model/AudioBlock.h"
#include "editor/model/AudioBlockWriter.h"
#include "editor/model/AudioManager.h"
#include "tests/support/editor/MemoryAudioSink.h"

using namespace KYZUVideoEngine::Cutbench;

namespace {

// A mix of a fixed number of channels whose channel c holds the value
// c + 1 times `level` in every sample; it counts what was read.
class FakeMix : public KYEdit::KYZUAudioManager {
public:
    FakeMix(int channels, float level) : mChannels(channels), mLevel(level) {}
    void setDuration(double) override {}
    double duration() override { return 0; }
    double contentDuration() override { return 0; }
    void setCurrentTime(double seconds) override { position = static_cast<int64_t>(seconds * 44100); }
    double currentTime() override { return position / 44100.0; }
    int64_t currentPosition() override { return position; }
    // Stays 0, as the durations do, so the writer cannot rely on it to see the end; the finished
    // flag alone decides that.
    int64_t remainingSamples() override { return 0; }
    double sampleRate() override { return 44100; }
    int channels() override { return mChannels; }
    void prepare(int) override {}
    bool isFinished() override { return finished; }
    // Each channel gets its own malloc buffer and the mix keeps no pointer to it, so the reader
    // has to release them with free().
    std::vector<float*> readSamples(size_t frames) override {
        std::vector<float*> buffers;
        for (int c = 0; c < mChannels; ++c) {
            auto* buffer = static_cast<float*>(std::malloc(frames * sizeof(float)));
            for (size_t i = 0; i < frames; ++i) buffer[i] = mLevel * static_cast<float>(c + 1);
            buffers.push_back(buffer);
        }
        position += static_cast<int64_t>(frames);
        ++reads;
        return buffers;
    }
    void stopReading() override {}
    std::vector<KYEdit::KYZUAudioTrack*> audioTracks() override { return {}; }

    int64_t position = 0;
    int reads = 0;
    bool finished = false;

private:
    int mChannels;
    float mLevel;
};

// Two channels of two bytes each: frame 2299, channel 1 starts at (2299 * 2 + 1) * 2 = 9198, the
// last sample of a 9200 byte block.
int16_t sampleAt(const QByteArray& block, int frame, int channel) {
    return qFromLittleEndian<qint16>(block.constData() + (frame * 2 + channel) * 2);
}

// A clock the test moves.
struct SteppedClock {
    std::chrono::steady_clock::time_point now{};
    // The returned function holds a pointer to this object, so the clock must stay in place and
    // outlive the sink that uses it.
    kytest::MemoryAudioSink::Clock function() {
        return [this] { return now; };
    }
};

// Sets just the four properties the level functions are tested on; the sample rate is left unset.
QAudioFormat format(int bits, QAudioFormat::SampleType type, int channels = 1,
                    QAudioFormat::Endian order = QAudioFormat::LittleEndian) {
    QAudioFormat f;
    f.setSampleSize(bits);
    f.setSampleType(type);
    f.setChannelCount(channels);
    f.setByteOrder(order);
    return f;
}

}  // namespace

TEST(AudioBlock, MixSamplesBecomeTruncatedClampedSixteenBitOnes) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Samples are scaled by 32767 and cut towards zero: 0.5 gives 16383.5 and then 16383. The
    // range is not symmetric: -1.0 gives -32767, and only clamped input such as -1.5 reaches
    // -32768. NaN becomes silence.
    const std::pair<float, int16_t> cases[] = {{1.0f, 32767}, {-1.0f, -32767}, {1.5f, 32767}, {-1.5f, -32768},
                                               {0.5f, 16383}, {-0.5f, -16383}, {0.0f, 0},     {nan, 0},
                                               {inf, 32767},  {-inf, -32768}};
    for (const auto& [sample, expected] : cases) EXPECT_EQ(audioSampleToS16(sample), expected) << sample;

    // The same values through a block, whose frames go several at a time:
    // each case on the left at frame i, on the right at frame i + 3.
    constexpr size_t kFrames = 21;
    std::vector<float> left(kFrames, 0.25f);
    std::vector<float> right(kFrames, 0.25f);
    // Far beyond the range of a 32-bit integer, so these have to be clamped before the conversion
    // to int. They fill left frames 10 to 13, right after the ten cases.
    const std::vector<float> huge = {3e9f, -3e9f, 1e38f, -1e38f};
    for (size_t i = 0; i < std::size(cases); ++i) {
        left[i] = cases[i].first;
        right[i + 3] = cases[i].first;
    }
    for (size_t i = 0; i < huge.size(); ++i) left[std::size(cases) + i] = huge[i];
    QByteArray block(kFrames * 4, '\0');
    interleaveAudioBlock({left.data(), right.data()}, kFrames, block.data());
    for (size_t i = 0; i < kFrames; ++i) {
        // The block conversion must agree with the single-sample function for every frame,
        // whichever position in a group the sample falls on.
        EXPECT_EQ(sampleAt(block, int(i), 0), audioSampleToS16(left[i])) << "left " << i;
        EXPECT_EQ(sampleAt(block, int(i), 1), audioSampleToS16(right[i])) << "right " << i;
    }
}

TEST(AudioBlock, ABlockIsStereoWhateverTheMixDelivers) {
    struct Case {
        int channels;
        int16_t left;
        int16_t right;
    };
    // Channel c holds 0.25 * (c + 1).
    const Case cases[] = {{1, 8191, 8191}, {2, 8191, 16383}, {3, 8191, 16383}, {0, 0, 0}};
    for (const Case& c : cases) {
        FakeMix mix(c.channels, 0.25f);
        kytest::MemoryAudioSink sink(1 << 20);
        sink.start();
        AudioBlockWriter writer;
        EXPECT_EQ(writer.pump(mix, sink), c.channels > 0) << c.channels;
        const QByteArray block = sink.taken();
        if (c.channels == 0) {
            EXPECT_TRUE(block.isEmpty());
            continue;
        }
        ASSERT_EQ(block.size(), 9200) << c.channels;
        // Frame 0 channel 0, then channel 1, little-endian.
        EXPECT_EQ(static_cast<uchar>(block[0]), static_cast<uchar>(c.left & 0xff));
        EXPECT_EQ(sampleAt(block, 0, 0), c.left);
        EXPECT_EQ(sampleAt(block, 0, 1), c.right);
        // Frame 2299 is the last one, which shows that the block is filled to its end.
        EXPECT_EQ(sampleAt(block, 2299, 1), c.right);
    }
}

TEST(AudioBlock, OverTenSecondsTheOutputLosesNothingAndTheMixMovesByWhatWasWritten) {
    SteppedClock clock;
    // Room for four blocks. Once it is full, a tick has to pass without reading, since a block
    // that was read but not accepted would be refused sound.
    kytest::MemoryAudioSink sink(4 * 9200, clock.function());
    sink.start();
    FakeMix mix(2, 0.5f);
    AudioBlockWriter writer;
    // Every 50 ms for 10 s; the device plays 44100 frames a second, less
    // than the 46000 the ticks would bring.
    for (int tick = 0; tick < 200; ++tick) {
        writer.pump(mix, sink);
        clock.now += std::chrono::milliseconds(50);
    }
    EXPECT_EQ(sink.offered(), sink.taken().size()) << "nothing offered was refused";
    // Four bytes per frame: the mix may advance only by what reached the sink, or the playing time
    // would run ahead of the sound.
    EXPECT_EQ(mix.position * 4, sink.taken().size());
    // 10 s at 44100 frames a second, plus at most the four blocks still waiting in the sink.
    EXPECT_NEAR(mix.position, 441000, 4 * 2300);
    // A read on each of the 200 ticks would bring 460000 frames, more than the played 441000 and
    // the sink's 9200 together, so some ticks must skip.
    EXPECT_LT(mix.reads, 200);
}

TEST(AudioBlock, WhatTheOutputLeftGoesFirstAndNothingIsReadMeanwhile) {
    // Room for a block, but the device takes only half of it at once.
    class HalfSink : public kytest::MemoryAudioSink {
    public:
        HalfSink() : MemoryAudioSink(1 << 20) {}
        qint64 write(const char* data, qint64 length) override {
            return MemoryAudioSink::write(data, std::min<qint64>(length, 4600));
        }
    } sink;
    sink.start();
    FakeMix mix(2, 0.5f);
    AudioBlockWriter writer;
    // True means the call brought a new block. Half of its 9200 bytes stay pending, and the second
    // call writes only those, so it returns false and the read count stays at 1.
    EXPECT_TRUE(writer.pump(mix, sink));
    EXPECT_EQ(writer.pendingBytes(), 4600);
    EXPECT_FALSE(writer.pump(mix, sink)) << "the rest of the block first";
    EXPECT_EQ(writer.pendingBytes(), 0);
    EXPECT_EQ(mix.reads, 1);
    EXPECT_EQ(sink.taken().size(), 9200);

    mix.finished = true;
    EXPECT_FALSE(writer.pump(mix, sink)) << "nothing after the end";
    EXPECT_EQ(mix.reads, 1);
}

TEST(AudioBlock, ThePeakLevelReadsWholeFramesOnly) {
    // The peak is the largest magnitude, so the negative sample wins: 16384 / 32767.
    const qint16 loud[] = {100, -16384, 200};
    EXPECT_DOUBLE_EQ(
        AudioManager::peakLevel(format(16, QAudioFormat::SignedInt), reinterpret_cast<const char*>(loud), 6),
        16384.0 / 32767.0);
    // Stereo frames of 4 bytes: the odd half frame at the end is not read.
    EXPECT_DOUBLE_EQ(AudioManager::peakLevel(format(16, QAudioFormat::SignedInt, 2),
                                             reinterpret_cast<const char*>(loud), 6),
                     16384.0 / 32767.0);
    // Six bytes hold one whole stereo frame, {100, 200}. The -30000 belongs to an incomplete frame
    // and must not count, which leaves 200.
    const qint16 quietFirst[] = {100, 200, -30000};
    EXPECT_DOUBLE_EQ(AudioManager::peakLevel(format(16, QAudioFormat::SignedInt, 2),
                                             reinterpret_cast<const char*>(quietFirst), 6),
                     200.0 / 32767.0);
    // Unsigned samples are measured from 0 and not from the middle of their range, so 250 of 255
    // is the peak.
    const uchar bytes[] = {10, 250};
    EXPECT_DOUBLE_EQ(AudioManager::peakLevel(format(8, QAudioFormat::UnSignedInt),
                                             reinterpret_cast<const char*>(bytes), 2),
                     250.0 / 255.0);
    const float floats[] = {0.25f, -0.5f};
    EXPECT_NEAR(
        AudioManager::peakLevel(format(32, QAudioFormat::Float), reinterpret_cast<const char*>(floats), 8),
        0.5, 1e-9);
    // Read in the wrong byte order, these two bytes would be 192 and not -16384, so the format's
    // order has to be respected.
    const qint16 bigEndian = qToBigEndian<qint16>(-16384);
    EXPECT_DOUBLE_EQ(AudioManager::peakLevel(format(16, QAudioFormat::SignedInt, 1, QAudioFormat::BigEndian),
                                             reinterpret_cast<const char*>(&bigEndian), 2),
                     16384.0 / 32767.0);
    // Input that cannot be measured gives 0.0: no data, a sample size without a known maximum, or
    // no channels, where a frame would have no bytes to divide the length by.
    EXPECT_EQ(AudioManager::peakLevel(format(16, QAudioFormat::SignedInt), nullptr, 6), 0.0);
    EXPECT_EQ(
        AudioManager::peakLevel(format(12, QAudioFormat::SignedInt), reinterpret_cast<const char*>(loud), 6),
        0.0);
    EXPECT_EQ(AudioManager::peakLevel(format(16, QAudioFormat::SignedInt, 0),
                                      reinterpret_cast<const char*>(loud), 6),
              0.0);
}

TEST(AudioBlock, TheLargestSampleOfEachFormat) {
    struct Case {
        int bits;
        QAudioFormat::SampleType type;
        // Unsigned because the 32-bit unsigned maximum, 4294967295, does not fit in an int.
        quint32 amplitude;
    };
    // Unsigned formats reach 2^bits - 1 and signed ones 2^(bits - 1) - 1, as in 65535 and 32767
    // for 16 bits. Float shares the signed 32-bit value. An unsupported size such as 24 gives 0,
    // which a caller must check before dividing by it.
    const Case cases[] = {
        {8, QAudioFormat::UnSignedInt, 255},          {8, QAudioFormat::SignedInt, 127},
        {16, QAudioFormat::UnSignedInt, 65535},       {16, QAudioFormat::SignedInt, 32767},
        {32, QAudioFormat::UnSignedInt, 4294967295u}, {32, QAudioFormat::SignedInt, 2147483647u},
        {32, QAudioFormat::Float, 2147483647u},       {24, QAudioFormat::SignedInt, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(AudioManager::maxAmplitude(format(c.bits, c.type)), c.amplitude) << c.bits;
}
