// The rate conversion and speed stages of a track's chain, over synthetic
// sources: exact pass-through, how much input a block takes, the low-pass
// design, and speed set before preparation.
#include <gtest/gtest.h>

#include <cmath>

#include "Render/Audio/AudioBlockRequest.h"
#include "Render/Audio/ResamplingAudioSource.h"
#include "Render/Audio/SonicAudioSource.h"
#include "tests/support/AudioTestSources.h"

using namespace KYVideoEngine::Audio;
using kytest::FormulaAudioSource;

namespace {

// The captures are by value, so the returned source stays usable after this function ends.
// Positions count samples: 441 Hz at 44100 gives a period of exactly 100 samples, swinging between
// -0.5 and 0.5.
FormulaAudioSource sine(double frequency, double rate) {
    return FormulaAudioSource(
        [=](int64_t p, int) {
            return static_cast<float>(0.5 * std::sin(2.0 * M_PI * frequency * double(p) / rate));
        },
        1 << 30);
}

TEST(ResamplingAudioSource, ARatioOfOnePassesTheInputExactly) {
    FormulaAudioSource input = FormulaAudioSource::ramp(1 << 20);
    ResamplingAudioSource resampler(&input, false, 2);
    resampler.beginPlayback(1024, 44100.0);
    const std::vector<float> left = kytest::pullSamples(resampler, 1024, 4, 0);
    for (int i = 0; i < 4096; ++i) ASSERT_EQ(left[i], static_cast<float>(i)) << i;
    // The four blocks above used up positions 0 to 4095, so this fifth block covers 4096 to 5119,
    // and its last sample equals its own position. Reading channel 1 here shows that the second
    // channel passes through exactly as well.
    EXPECT_EQ(kytest::pullSamples(resampler, 1024, 1, 1)[1023], 5119.0f);
}

TEST(ResamplingAudioSource, ABlockAt48kFor44kTakes1117InputSamples) {
    FormulaAudioSource input = FormulaAudioSource::ramp(1 << 20);
    ResamplingAudioSource resampler(&input, false, 2);
    // The ratio is input samples per output sample. It is set before beginPlayback because the
    // rate and block size announced to the input are derived from it: 44100 * ratio gives 48000,
    // and 1024 * ratio = 1114.56 is cut to 1114.
    resampler.setRatio(48000.0 / 44100.0);
    resampler.beginPlayback(1024, 44100.0);
    // The input is prepared at its own rate and block size.
    EXPECT_EQ(input.preparedBlockSize(), 1114);
    EXPECT_DOUBLE_EQ(input.preparedRate(), 48000.0);
    AudioBuffer<float> block(2, 1024);
    resampler.fillBlock(AudioBlockRequest(block));
    // The first block takes three samples more than the 1114 announced, so an input must be able
    // to deliver more than its prepared block size.
    EXPECT_EQ(input.pulled(), 1117);
    // Over many blocks the input advances at the ratio.
    for (int b = 0; b < 99; ++b) resampler.fillBlock(AudioBlockRequest(block));
    // The extra three are taken once and not per block: 100 blocks need 111455.8 samples by the
    // ratio, plus 3. A rounding error repeated in each block would soon leave the tolerance of 2.
    EXPECT_NEAR(double(input.pulled()), 100 * 1024 * 48000.0 / 44100.0 + 3, 2.0);
    // A non-positive ratio changes nothing.
    resampler.setRatio(0.0);
    resampler.setRatio(-2.0);
    EXPECT_DOUBLE_EQ(resampler.ratio(), 48000.0 / 44100.0);
}

TEST(ResamplingAudioSource, TheLowPassIsASecondOrderButterworth) {
    FormulaAudioSource input = FormulaAudioSource::ramp(10);
    ResamplingAudioSource resampler(&input, false, 2);
    resampler.createLowPass(0.5);
    // At 0.5 the tangent term of the design is 1, so the first value is 1 / (2 + sqrt 2) =
    // 0.2928932 and the second is twice that. The first three values weight the input and the last
    // three the output. Both groups sum to 1.1715729, which makes the gain for a constant signal
    // exactly 1.
    const double* c = resampler.coefficients();
    EXPECT_NEAR(c[0], 0.2928932, 1e-6);
    EXPECT_NEAR(c[1], 0.5857864, 1e-6);
    EXPECT_NEAR(c[2], 0.2928932, 1e-6);
    EXPECT_EQ(c[3], 1.0);
    EXPECT_NEAR(c[4], 0.0, 1e-12);
    EXPECT_NEAR(c[5], 0.1715729, 1e-6);
    // A ratio of 2 mirrors to the same cut-off.
    resampler.createLowPass(2.0);
    EXPECT_NEAR(resampler.coefficients()[0], 0.2928932, 1e-6);
}

TEST(ResamplingAudioSource, LevelsSurviveConversionBothWays) {
    // The first ratio reads input faster than it writes output and the second reads it at half
    // speed, so both directions of conversion are covered.
    for (const double ratio : {48000.0 / 44100.0, 0.5}) {
        SCOPED_TRACE(ratio);
        // Opposite signs per channel make swapped channels or filter state shared between them
        // show up as a wrong level.
        FormulaAudioSource input([](int64_t, int channel) { return channel == 0 ? 0.25f : -0.25f; }, 1 << 20);
        ResamplingAudioSource resampler(&input, false, 2);
        resampler.setRatio(ratio);
        resampler.beginPlayback(512, 44100.0);
        const std::vector<float> left = kytest::pullSamples(resampler, 512, 8, 0);
        // This pull continues the same stream, so it is the ninth block and the filter has long
        // settled on this channel too.
        const std::vector<float> right = kytest::pullSamples(resampler, 512, 1, 1);
        // Once the filter has settled the levels are the input's.
        EXPECT_NEAR(left.back(), 0.25f, 1e-4f);
        EXPECT_NEAR(right.back(), -0.25f, 1e-4f);
    }
}

TEST(ResamplingAudioSource, AChangedRatioKeepsTheBufferedInput) {
    FormulaAudioSource input = FormulaAudioSource::ramp(1 << 20);
    ResamplingAudioSource resampler(&input, false, 1);
    resampler.beginPlayback(100, 44100.0);
    kytest::pullSamples(resampler, 100, 1, 0, 1);
    resampler.setRatio(2.0);
    // Output 60 should lie near input 100 + 120 = 220. Dropping the buffered input at the ratio
    // change would shift this value, while the tolerance of 2 leaves room for the filter's delay.
    const std::vector<float> next = kytest::pullSamples(resampler, 100, 1, 0, 1);
    // The stream goes on where it was, now twice as fast (filtered).
    EXPECT_NEAR(next[60], 100.0f + 2 * 60, 2.0f);
    resampler.clearHistory();
    // Clearing the history empties the state but keeps the ring allocated.
    EXPECT_EQ(resampler.ringSize() > 0, true);
}

TEST(ResamplingAudioSource, UnpreparedItPlaysSilence) {
    FormulaAudioSource input = FormulaAudioSource::ramp(100);
    ResamplingAudioSource resampler(&input, false, 2);
    AudioBuffer<float> block(2, 64);
    // A stale sample is planted so that the test fails if the block is merely left alone instead
    // of being overwritten with zeros.
    block.writePointer(0)[10] = 1.0f;
    resampler.fillBlock(AudioBlockRequest(block));
    EXPECT_EQ(block.channelPointer(0)[10], 0.0f);
    EXPECT_EQ(input.pulled(), 0);
}

TEST(SonicAudioSource, AtNormalSpeedTheInputPassesUntouched) {
    FormulaAudioSource input = FormulaAudioSource::ramp(1 << 20);
    SonicAudioSource speed(&input, false, 2);
    speed.beginPlayback(1024, 44100.0);
    const std::vector<float> left = kytest::pullSamples(speed, 1024, 3, 0);
    for (int i = 0; i < 3072; ++i) ASSERT_EQ(left[i], static_cast<float>(i)) << i;
}

TEST(SonicAudioSource, SpeedSetBeforePreparationPlaysFromTheFirstBlock) {
    FormulaAudioSource input = sine(441.0, 44100.0);
    SonicAudioSource speed(&input, false, 2);
    // The speed has to survive beginPlayback, which comes after it here.
    speed.setSpeed(2.0f);
    speed.beginPlayback(1024, 44100.0);
    AudioBuffer<float> block(2, 1024);
    speed.fillBlock(AudioBlockRequest(block));
    // At double speed 1024 output samples need at least 2048 input samples, so a first block
    // played at normal speed would fail here.
    EXPECT_GE(input.pulled(), 2048);
    for (int b = 1; b < 40; ++b) speed.fillBlock(AudioBlockRequest(block));
    // Twice the input for the output, give or take what the stream holds.
    EXPECT_NEAR(double(input.pulled()) / (40 * 1024), 2.0, 0.06);
    float peak = 0.0f;
    // The last block spans at least ten periods of the sine, so its largest sample comes close to
    // the true amplitude of 0.5.
    for (int i = 0; i < 1024; ++i) peak = std::max(peak, std::fabs(block.channelPointer(1)[i]));
    EXPECT_NEAR(peak, 0.5f, 0.05f);
    EXPECT_EQ(speed.speed(), 2.0f);
    // A speed of zero is refused and the previous one stays in force.
    speed.setSpeed(0.0f);
    EXPECT_EQ(speed.speed(), 2.0f);
}

TEST(SonicAudioSource, AFlushDropsWhatTheStreamHeld) {
    FormulaAudioSource input = sine(441.0, 44100.0);
    SonicAudioSource speed(&input, false, 2);
    speed.beginPlayback(1000, 44100.0);
    speed.setSpeed(1.5f);
    kytest::pullSamples(speed, 1000, 3, 0);
    // The flush has to come before the return to normal speed, since playing at 1.5 can leave
    // samples inside the stream.
    speed.flush();
    speed.setSpeed(1.0f);
    // Nothing left in the stream: normal speed passes the input again.
    const int64_t before = input.pulled();
    kytest::pullSamples(speed, 1000, 1, 0);
    // Exactly one block of input for one block of output: nothing left over was played in its
    // place.
    EXPECT_EQ(input.pulled() - before, 1000);
}

TEST(SonicAudioSource, UnpreparedOrReleasedItPlaysSilence) {
    FormulaAudioSource input = FormulaAudioSource::ramp(1 << 20);
    SonicAudioSource speed(&input, false, 2);
    AudioBuffer<float> block(2, 64);
    block.writePointer(1)[3] = 1.0f;
    // Flushing before any preparation must be harmless.
    speed.flush();
    speed.fillBlock(AudioBlockRequest(block));
    EXPECT_EQ(block.channelPointer(1)[3], 0.0f);
    speed.beginPlayback(64, 44100.0);
    EXPECT_TRUE(speed.isPrepared());
    speed.endPlayback();
    EXPECT_FALSE(speed.isPrepared());
    // Ending playback is passed down the chain, and reaches the input once.
    EXPECT_EQ(input.releases(), 1);
    block.writePointer(1)[3] = 1.0f;
    speed.fillBlock(AudioBlockRequest(block));
    EXPECT_EQ(block.channelPointer(1)[3], 0.0f);
}

TEST(SonicAudioSource, OneChannelWritesOnlyTheFirst) {
    FormulaAudioSource input = sine(441.0, 44100.0);
    SonicAudioSource speed(&input, false, 1);
    speed.beginPlayback(256, 44100.0);
    speed.setSpeed(1.25f);
    AudioBuffer<float> block(2, 256);
    // The value 7 lies far outside the sine's range, so finding it after four blocks means that
    // channel 1 was never written.
    for (int i = 0; i < 256; ++i) block.writePointer(1)[i] = 7.0f;
    for (int b = 0; b < 4; ++b) speed.fillBlock(AudioBlockRequest(block));
    EXPECT_EQ(block.channelPointer(1)[100], 7.0f);
    EXPECT_NE(block.channelPointer(0)[100], 7.0f);
}

}  // namespace
